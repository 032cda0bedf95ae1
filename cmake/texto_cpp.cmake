# cmake/texto_cpp.cmake — writes a text file (the generated WSDL) as a C++ source holding it, so the service
# serves it without a file beside the program: cmake -DENTRADA=FILE -DSAIDA=FILE.cpp -P texto_cpp.cmake
file(READ ${ENTRADA} texto)
string(FIND "${texto}" ")korva_texto\"" fim)
if(NOT fim EQUAL -1)
  message(FATAL_ERROR "${ENTRADA} holds the raw string's closing mark")
endif()
file(WRITE ${SAIDA} "// Generated from ${ENTRADA}; do not edit.\nextern const char* const WSDL_TORNEIO;\nconst char* const WSDL_TORNEIO = R\"korva_texto(${texto})korva_texto\";\n")
