// Placeholder until the referee lands.
int main() { return 1; }
