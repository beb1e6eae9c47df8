const config: Config = {
  port: 3000,
  host: "localhost",
};
