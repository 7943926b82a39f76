// bench_empty.cpp: the empty C++ program, the floor of whole-process timings.
int main() { return 0; }
