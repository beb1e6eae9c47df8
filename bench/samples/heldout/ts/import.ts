import { defineConfig } from 'vite';
import type { UserConfig } from 'vite';

export default defineConfig({
  plugins: [],
} as UserConfig);
