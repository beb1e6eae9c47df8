require 'json'

data = JSON.parse(File.read('items.json'))
data.each do |item|
  next unless item['visible']
  puts "#{item['id']}: #{item['title']}"
end
