#!/usr/bin/python3
# tests/tools/zeep_torneio.py — a third-party SOAP client (zeep) on the tournament service, built only from
# the WSDL the service serves. Usage: zeep_torneio.py ENDPOINT UTILIZADOR MD5 PONTUACAO
# Prints one line per answer, texts as they arrived (UTF-8), for the calling test to check.
import sys

import zeep
import zeep.exceptions


def main():
    endpoint, utilizador, md5, pontuacao = sys.argv[1], int(sys.argv[2]), sys.argv[3], float(sys.argv[4])
    cliente = zeep.Client(endpoint + "?wsdl")
    servico = cliente.service
    print("login", servico.login(utilizador=utilizador, md5password=md5))
    torneios = servico.getTorneio(utilizador=utilizador, mapa=1)
    for t in torneios or []:
        print("torneio", t.Id, t.Nome, t.DataInicio.isoformat(), t.DataFim.isoformat())
    ranking = servico.setResultados(utilizador=utilizador, mapa=1, torneio=1, pontuacao=pontuacao)
    for c in ranking or []:
        print("linha", c.Posicao, c.Nome, c.Pontuacao)
    try:
        servico.setResultados(utilizador=utilizador, mapa=1, torneio=1, pontuacao=-1)
        print("sem falha")
    except zeep.exceptions.Fault as falha:
        print("falha", falha.message)


if __name__ == "__main__":
    main()
