// A shared library that exports none of the server entry points.
extern "C" int PlainLibraryAnswer() { return 42; }
