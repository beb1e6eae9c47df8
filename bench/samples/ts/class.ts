class Counter {
  private count = 0;

  constructor(private readonly step: number) {}

  increment(): number {
    return (this.count += this.step);
  }
}
