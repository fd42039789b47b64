-- wrk script for the daily benchmark: the file named by BODIES holds the fields every save
-- shares (day, replay) on its first line and one name with its signature a line after it;
-- each request POSTs the shared fields with the next name to /daily/save.
local shared, names = nil, {}
for line in io.lines(os.getenv("BODIES")) do
  if shared == nil then shared = line else names[#names + 1] = line end
end
local headers = { ["Content-Type"] = "application/x-www-form-urlencoded" }
local i = 0

request = function()
  i = i % #names + 1
  return wrk.format("POST", "/daily/save", headers, shared .. "&" .. names[i])
end
