// Builds the real platform (terminal screen and keyboard, system clock) and
// runs the program.
int main() { return 0; }
