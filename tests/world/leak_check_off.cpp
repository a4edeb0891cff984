// LeakSanitizer's check at exit reads every global of the program as a
// possible root, the 850 MB of world tables included: about 2.5 s per test
// process. This test program turns the leak check off so that its many small
// processes stay fast; AddressSanitizer's other checks stay on.
extern "C" int __lsan_is_turned_off() { return 1; }
