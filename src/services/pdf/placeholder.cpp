// Replaced as the PDF builder lands; keeps the library non-empty.
