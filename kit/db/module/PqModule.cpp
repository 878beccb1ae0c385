// libpq for kit/db, a module of its own (libvt_pq.so): the program's start loads no PostgreSQL
// library; kit/db opens this module with the first PostgreSQL connection.

#include "kit/db/PqLibrary.h"

extern "C" __attribute__((visibility("default"))) const kit::db::pq::Functions* vt_pq_functions(int version)
{
#define VT_PQ_ADDRESS(name) &::name,
    static const kit::db::pq::Functions functions{VT_PQ_FUNCTIONS(VT_PQ_ADDRESS)};
#undef VT_PQ_ADDRESS
    return version == kit::db::pq::interfaceVersion ? &functions : nullptr;
}
