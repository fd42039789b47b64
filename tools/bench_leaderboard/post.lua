-- wrk script for the leaderboard benchmarks: POSTs the URL-encoded bodies of the file named
-- by BODIES (one a line), in turn, to PATH.
local bodies = {}
for line in io.lines(os.getenv("BODIES")) do bodies[#bodies + 1] = line end
local path = os.getenv("PATH_TO_POST") or "/"
local headers = { ["Content-Type"] = "application/x-www-form-urlencoded" }
local i = 0

request = function()
  i = i % #bodies + 1
  return wrk.format("POST", path, headers, bodies[i])
end
