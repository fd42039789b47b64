# Reads wrk --latency output; prints "REQUESTS_PER_S P99_MS NON2XX REQUESTS" (wrk itself does
# not count non-2xx replies as failures).
/Requests\/sec:/ { rps = $2 }
/^ +99%/ { v = $2; if (v ~ /us$/) { sub(/us/, "", v); p99 = v / 1000 } else if (v ~ /ms$/) { sub(/ms/, "", v); p99 = v } else { sub(/s/, "", v); p99 = v * 1000 } }
/Non-2xx or 3xx responses:/ { non = $5 }
/requests in/ { req = $1 }
END { printf "%s %.2f %d %d\n", rps, p99, non, req }
