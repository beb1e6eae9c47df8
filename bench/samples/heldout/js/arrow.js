const items = [3, 1, 2];
const sorted = items.sort((a, b) => a - b);
console.log(sorted);
