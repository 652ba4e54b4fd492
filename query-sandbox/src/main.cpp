// vorn-query-sandbox: one query of the assistant in a process of its own
// (Vorn_Trevani/QuerySandbox/QuerySandbox.h says why and how).

#include <VornTrevani/QuerySandbox/QuerySandbox.h>

int main(int argc, char** argv)
{
    vorn::serveSandboxedQuery(argc, argv);
}
