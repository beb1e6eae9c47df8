async function loadUsers(url) {
  const response = await fetch(url);
  if (!response.ok) {
    throw new Error(`HTTP ${response.status}`);
  }
  const users = await response.json();
  return users.filter((user) => user.active).map((user) => user.name);
}

loadUsers('/api/users').then((names) => console.log(names));
