local fruits = {"apple", "banana", "cherry"}
for i, fruit in ipairs(fruits) do
  print(i, fruit)
end
