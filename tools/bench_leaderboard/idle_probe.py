#!/usr/bin/env python3
# Idle-connection probe for tools/bench_leaderboard.sh: opens IDLE keep-alive connections to the
# service, sends one board request on each and holds them open, then times PROBES board requests
# of a new client each (connect to reply read) while they stay open. Prints
# "HELD P50_MS P99_MS MAX_MS": how many were still open at the end, and the probes' times.
#   idle_probe.py PORT BODYFILE IDLE PROBES
import socket
import sys
import time

port, body_file, idle, probes = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
with open(body_file, "rb") as f:
    body = f.readline().strip()
request = (b"POST /point/get2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           b"Content-Length: " + str(len(body)).encode() + b"\r\n\r\n" + body)


def ask(s):
    s.sendall(request)
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = s.recv(65536)
        if not chunk:
            raise RuntimeError("closed")
        data += chunk
    head, rest = data.split(b"\r\n\r\n", 1)
    length = 0
    for line in head.split(b"\r\n"):
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":")[1])
    while len(rest) < length:
        rest += s.recv(65536)
    if not head.startswith(b"HTTP/1.1 200"):
        raise RuntimeError(head.split(b"\r\n")[0].decode())


held = []
for _ in range(idle):
    s = socket.create_connection(("127.0.0.1", port))
    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    ask(s)
    held.append(s)
times = []
for _ in range(probes):
    start = time.perf_counter()
    with socket.create_connection(("127.0.0.1", port)) as s:
        s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        ask(s)
    times.append((time.perf_counter() - start) * 1000)
    time.sleep(0.01)
still = 0
for s in held:
    s.setblocking(False)
    try:
        still += 0 if s.recv(1) == b"" else 1
    except BlockingIOError:
        still += 1
times.sort()
print(still, "%.2f" % times[len(times) // 2], "%.2f" % times[int(len(times) * 0.99) - 1 if len(times) >= 100 else -1],
      "%.2f" % times[-1])
