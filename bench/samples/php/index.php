<?php
$name = $_GET['name'] ?? 'world';
$items = ['one', 'two', 'three'];
foreach ($items as $item) {
    echo htmlspecialchars($item) . "\n";
}
echo "Hello, " . htmlspecialchars($name);
