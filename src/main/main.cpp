#include "main/host.h"

int main() { return rulmon::host_main(); }
