export function parse(input: string, options?: ParseOptions): Result {
  return new Parser(options).parse(input);
}
