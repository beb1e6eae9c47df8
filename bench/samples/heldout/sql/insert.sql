INSERT INTO users (name, email) VALUES ('alice', 'alice@example.org');
UPDATE users SET email = 'bob@example.org' WHERE name = 'bob';
DELETE FROM sessions WHERE expires < NOW();
