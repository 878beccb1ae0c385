#pragma once
// kit/db's private table of the libpq functions it calls (included only by kit/db sources). The
// module libvt_pq.so (kit/db/module) links libpq and hands out the table, so libpq and the
// libraries it brings (Kerberos, LDAP, TLS) load with the first PostgreSQL connection only.

#include <libpq-fe.h>

#define VT_PQ_FUNCTIONS(X)                                                                         \
    X(PQconnectdbParams) X(PQstatus) X(PQerrorMessage) X(PQfinish) X(PQexec) X(PQexecParams)         \
    X(PQclear) X(PQresultStatus) X(PQresultErrorMessage) X(PQnfields) X(PQfname) X(PQftype)         \
    X(PQntuples) X(PQgetisnull) X(PQgetvalue) X(PQgetlength) X(PQcmdTuples) X(PQparameterStatus)    \
    X(PQlibVersion)

namespace kit::db::pq {

struct Functions {
#define VT_PQ_MEMBER(name) decltype(&::name) name;
    VT_PQ_FUNCTIONS(VT_PQ_MEMBER)
#undef VT_PQ_MEMBER
};

inline constexpr const char* moduleFile = "libvt_pq.so";
// The module's one exported function: the table for this interface version, null for another.
inline constexpr const char* functionsSymbol = "vt_pq_functions";
inline constexpr int interfaceVersion = 1;
using FunctionsFn = const Functions* (*)(int version);

} // namespace kit::db::pq
