/* bench_empty.c: the empty C program, linked statically: the floor of
   whole-process timings (what starting and ending any process costs). */
int main(void) { return 0; }
