// Replaced as the store lands; keeps the library non-empty.
