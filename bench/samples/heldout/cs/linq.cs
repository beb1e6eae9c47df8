var adults = people
    .Where(p => p.Age >= 18)
    .OrderBy(p => p.Name)
    .ToList();
foreach (var person in adults)
{
    Console.WriteLine($"{person.Name} ({person.Age})");
}
