from dataclasses import dataclass, field
from typing import List


@dataclass
class Order:
    customer: str
    items: List[str] = field(default_factory=list)

    def total(self, prices: dict) -> float:
        return sum(prices[item] for item in self.items)
