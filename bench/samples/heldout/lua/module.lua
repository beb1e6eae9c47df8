local M = {}

function M.greet(name)
  if name == nil then
    return "Hello, stranger"
  end
  return "Hello, " .. name
end

return M
