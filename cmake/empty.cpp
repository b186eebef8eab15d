// Placeholder so that an empty layer still builds as a library.
