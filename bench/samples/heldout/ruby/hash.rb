person = { name: "Alice", age: 30 }
person.each do |key, value|
  puts "#{key}: #{value}"
end
