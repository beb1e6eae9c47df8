<?php

namespace App;

class Cart
{
    private array $items = [];

    public function add(string $item): void
    {
        $this->items[] = $item;
    }
}
