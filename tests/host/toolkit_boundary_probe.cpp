// Must not build: a source outside the toolkit backend that includes a
// toolkit header (see the test build.core_cannot_include_the_toolkit).
#include <gtk/gtk.h>

int main() { return 0; }
