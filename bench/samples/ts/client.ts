import { Client } from "@acme/sdk";

const client = new Client({ apiKey: process.env.API_KEY! });
const user: User = await client.users.get("42");
