// torneio/espacos_nomes.cpp — the namespace table every tournament message declares on its envelope.
// Written here rather than taken from the generator so that the prefixes keep this order and the envelope
// accepts only SOAP 1.2 (the generator would also accept the SOAP 1.1 envelope).
#include "stdsoap2.h"

#ifndef KORVA_TORNEIO_NS
#error "KORVA_TORNEIO_NS (the service namespace URI) must be defined by the build"
#endif

// Columns: prefix, URI written, URI pattern accepted when reading ('*' matches any text).
SOAP_NMAC struct Namespace namespaces[] = {
    {"SOAP-ENV", "http://www.w3.org/2003/05/soap-envelope", nullptr, nullptr},
    {"SOAP-ENC", "http://www.w3.org/2003/05/soap-encoding", nullptr, nullptr},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance", nullptr},
    {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr},
    {"ns2", KORVA_TORNEIO_NS "WsApiSoap", nullptr, nullptr},
    {"ns1", KORVA_TORNEIO_NS, nullptr, nullptr},
    {"ns3", KORVA_TORNEIO_NS "WsApiSoap12", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr}};
