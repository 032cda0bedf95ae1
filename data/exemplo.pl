% exemplo.pl — the GPS route planner, consulted before the map's facts ("bc.pl").
%
% inicio_no_tempo_clean_nos(+No, +Minuto) writes two lines: the route from node No as a Prolog list without
% blanks, then the list of the delivery points that the route leaves out because it cannot reach them ([]
% when none). When no delivery point can be reached it writes one line instead: "!" and a short reason.
%
% Rules:
% - The route starts after No (No itself is not in the list) and ends at its last stop; consecutive nodes are
%   joined by a road (ramo/4), driven in either direction unless a restriction forbids that direction on
%   that leg.
% - The stops are the nodes of the delivery points named by the parcels still in the base (encomenda/3,
%   ponto_entrega/2; the first ponto_entrega fact of a name counts). A delivery point at No is already
%   visited, its parcels off board. No parcel left: "!"; parcels left but all for No: [] and [].
% - A parcel is on board until the route has stopped at its delivery point. A parcel whose delivery point has
%   no ponto_entrega fact (a parcel bound for a junction that is not a delivery point, where the truck never
%   stops, or for no node at all) stays on board for the whole route, and its delivery point is named on the
%   second line.
% - The route stops at as many delivery points as one route can reach, and among those routes it is the
%   shortest (the ramo/4 distances): exact order (Held-Karp over shortest paths; the set of stops already
%   made decides what is on board, and so which roads each leg may use) for up to 12 stops, nearest neighbour
%   (which leaves out the stops it finds no way to) improved by 2-opt, Or-opt and a few kicks beyond that.
%   The delivery points without a stop in the route are named on the second line.
% - Now is relogio/2 (the first fact; 0:00 when none) plus Minuto, the same for every leg. A restriction
%   counts from its hour:minute to the end of that day, every day. At inicio it forbids driving the road from
%   its first node to its second; at fim, from its second to its first. largura, altura and peso forbid when
%   the truck's figure (the first camiao/6 fact) exceeds the value; a value "_" forbids nothing. explosivo
%   and inflamavel forbid on the legs driven while some parcel of that kind is on board. sentido (a one-way
%   road: at fim, driven only from its first node to its second) always forbids. Any other kind (velocidade
%   too) forbids nothing.
% - Names are written with writeq, so a name that needs quotes comes back quoted.

:- use_module(library(yall)).

:- dynamic nodo/4, ramo/4, restricao/6, ponto_entrega/2, camiao/6, encomenda/3, relogio/2.

rota_infinito(1.0e300).
rota_exacto_ate(12).

inicio_no_tempo_clean_nos(No, Minuto) :-
    catch(rota_planear(No, Minuto, Resposta), Erro, rota_erro(Erro, Resposta)),
    !,
    rota_escrever(Resposta).
inicio_no_tempo_clean_nos(_, _) :-
    rota_escrever(falha('the planner failed')).

rota_erro(Erro, falha(Texto)) :-
    format(string(Texto), "planner error: ~q", [Erro]).

rota_escrever(falha(Motivo)) :-
    !,
    format("! ~w~n", [Motivo]).
rota_escrever(rota(Nos, Fora)) :-
    writeq(Nos),
    nl,
    writeq(Fora),
    nl.

% rota_planear(+No, +Minuto, -Resposta): Resposta is rota(Nos, PontosDeFora) or falha(Motivo).
rota_planear(No, Minuto, Resposta) :-
    rota_indices(Nomes, Indices),
    (   get_assoc(No, Indices, Origem)
    ->  findall(P-Tipos, encomenda(_, Tipos, P), Encomendas),
        (   Encomendas == []
        ->  Resposta = falha('nothing left to deliver')
        ;   rota_paragens(Encomendas, Indices, Origem, Paragens0, SemNo, Sempre0),
            rota_agora(Minuto, Agora),
            rota_redes(Indices, Agora, Redes),
            rota_alcance(Redes, Origem, Paragens0, Sempre0, Paragens, Perdidas, Sempre),
            rota_pontos(Perdidas, Fora0, SemNo),
            (   Paragens == []
            ->  rota_nenhuma(Fora0, Resposta)
            ;   rota_percurso(Nomes, Redes, Origem, Paragens, Sempre, Fora0, Resposta)
            )
        )
    ;   format(string(Motivo), "unknown start node ~q", [No]),
        Resposta = falha(Motivo)
    ).

% No stop to make: every parcel is for the start node, or none can be reached.
rota_nenhuma([], rota([], [])) :- !.
rota_nenhuma(Fora, falha(Motivo)) :-
    msort(Fora, Ordenados),
    maplist([P, T]>>format(string(T), "~q", [P]), Ordenados, Textos),
    atomic_list_concat(Textos, ', ', Lista),
    format(string(Motivo), "no delivery point can be reached: ~w", [Lista]).

% Nodes get the indices 1..N in fact order; a repeated name keeps its first index.
rota_indices(Nomes, Indices) :-
    findall(N, nodo(N, _, _, _), Todos),
    empty_assoc(Vazio),
    rota_numerar(Todos, 1, Vazio, Indices, Unicos),
    Nomes =.. [nomes|Unicos].

rota_numerar([], _, Indices, Indices, []).
rota_numerar([N|Ns], I, Indices0, Indices, Unicos) :-
    (   get_assoc(N, Indices0, _)
    ->  rota_numerar(Ns, I, Indices0, Indices, Unicos)
    ;   put_assoc(N, Indices0, I, Indices1),
        I1 is I + 1,
        Unicos = [N|Resto],
        rota_numerar(Ns, I1, Indices1, Indices, Resto)
    ).

% ---------------------------------------------------------------------------------------------------------
% Stops and cargo
%
% The kinds of a cargo are bits: 1 explosivo, 2 inflamavel. A stop is paragem(No, Bits, Pontos): its node
% index, the kinds of the parcels unloaded there and the names of its delivery points.

rota_bits_tipos(Tipos, Bits) :-
    (   is_list(Tipos)
    ->  ( memberchk(explosivo, Tipos) -> E = 1 ; E = 0 ),
        ( memberchk(inflamavel, Tipos) -> F = 2 ; F = 0 ),
        Bits is E \/ F
    ;   Bits = 0
    ).

% Paragens: the stops other than the start, by node. SemNo: the delivery points without a node; Sempre: the
% kinds of their parcels, on board for good.
rota_paragens(Encomendas, Indices, Origem, Paragens, SemNo, Sempre) :-
    maplist([P-Tipos, P-Bits]>>rota_bits_tipos(Tipos, Bits), Encomendas, PontosBits),
    keysort(PontosBits, Ordenados),
    group_pairs_by_key(Ordenados, PorPonto),
    rota_classificar(PorPonto, Indices, Origem, NosPontos, SemNo, 0, Sempre),
    keysort(NosPontos, PorNo),
    group_pairs_by_key(PorNo, Grupos),
    maplist(rota_paragem, Grupos, Paragens).

rota_classificar([], _, _, [], [], Sempre, Sempre).
rota_classificar([P-ListaBits|Resto], Indices, Origem, NosPontos, SemNo, Sempre0, Sempre) :-
    foldl([B, S0, S]>>(S is S0 \/ B), ListaBits, 0, Bits),
    (   once(ponto_entrega(P, No)), get_assoc(No, Indices, I)
    ->  (   I =:= Origem
        ->  NosPontos = NosPontos1
        ;   NosPontos = [I-(P-Bits)|NosPontos1]
        ),
        SemNo = SemNo1,
        Sempre1 = Sempre0
    ;   NosPontos = NosPontos1,
        SemNo = [P|SemNo1],
        Sempre1 is Sempre0 \/ Bits
    ),
    rota_classificar(Resto, Indices, Origem, NosPontos1, SemNo1, Sempre1, Sempre).

rota_paragem(I-PontosBits, paragem(I, Bits, Pontos)) :-
    pairs_keys_values(PontosBits, Pontos, ListaBits),
    foldl([B, S0, S]>>(S is S0 \/ B), ListaBits, 0, Bits).

% A stop that the start cannot reach even with only the cargo that is on board for good is lost, and its
% parcels join that cargo, which may lose more stops.
rota_alcance(Redes, Origem, Paragens0, Sempre0, Paragens, Perdidas, Sempre) :-
    rota_rede(Redes, Sempre0, _, Vizinhos),
    rota_dijkstra(Vizinhos, Origem, Dist, _),
    partition(rota_alcancada(Dist), Paragens0, Alcancadas, Perdidas0),
    foldl([paragem(_, B, _), S0, S]>>(S is S0 \/ B), Perdidas0, Sempre0, Sempre1),
    (   Sempre1 =:= Sempre0
    ->  Paragens = Alcancadas, Perdidas = Perdidas0, Sempre = Sempre0
    ;   rota_alcance(Redes, Origem, Alcancadas, Sempre1, Paragens, Perdidas1, Sempre),
        append(Perdidas0, Perdidas1, Perdidas)
    ).

rota_alcancada(Dist, paragem(I, _, _)) :-
    arg(I, Dist, D),
    D < 1.0e299.

% The delivery point names of some stops, in front of Resto.
rota_pontos(Paragens, Pontos, Resto) :-
    foldl([paragem(_, _, Ps), Fim, Inicio]>>append(Ps, Fim, Inicio), Paragens, Resto, Pontos).

% Minutes since 0:00 of the first day.
rota_agora(Minuto, Agora) :-
    (   relogio(H, M)
    ->  true
    ;   H = 0, M = 0
    ),
    Agora is H * 60 + M + Minuto.

% ---------------------------------------------------------------------------------------------------------
% Roads and restrictions

% Redes: argument Bits + 1 is rede(K, Vizinhos), the roads open with the cargo kinds Bits on board; K numbers
% the distinct networks, so cargos that close the same roads share one.
rota_redes(Indices, Agora, Redes) :-
    (   camiao(_, _, Peso, Largura, Altura, _)
    ->  Camiao = camiao(Peso, Largura, Altura)
    ;   Camiao = nenhum
    ),
    findall(P, ( between(0, 3, Bits), rota_proibidos(Agora, Camiao, Bits, P) ), Listas),
    rota_partilhar(Listas, Indices, [], Lista),
    Redes =.. [redes|Lista].

rota_partilhar([], _, _, []).
rota_partilhar([P|Ps], Indices, Feitas, [Rede|Redes]) :-
    (   memberchk(P-Rede, Feitas)
    ->  Feitas1 = Feitas
    ;   length(Feitas, K),
        rota_vizinhos(Indices, P, Vizinhos),
        Rede = rede(K, Vizinhos),
        Feitas1 = [P-Rede|Feitas]
    ),
    rota_partilhar(Ps, Indices, Feitas1, Redes).

rota_rede(Redes, Bits, K, Vizinhos) :-
    I is Bits + 1,
    arg(I, Redes, rede(K, Vizinhos)).

% Vizinhos: a term whose argument I is the list of J-Distancia for the roads that may be driven from I to J.
rota_vizinhos(Indices, Proibidos, Vizinhos) :-
    assoc_to_keys(Indices, Chaves),
    length(Chaves, N),
    functor(Vizinhos, vizinhos, N),
    findall(A-(B-D), rota_arco(Indices, Proibidos, A, B, D), Arcos),
    keysort(Arcos, Ordenados),
    group_pairs_by_key(Ordenados, Grupos),
    forall(member(A-Lista, Grupos), nb_setarg(A, Vizinhos, Lista)),
    rota_preencher_vazios(N, Vizinhos).

rota_preencher_vazios(0, _) :- !.
rota_preencher_vazios(I, Vizinhos) :-
    arg(I, Vizinhos, L),
    (   var(L)
    ->  nb_setarg(I, Vizinhos, [])
    ;   true
    ),
    I1 is I - 1,
    rota_preencher_vazios(I1, Vizinhos).

% Both directions of every road with known ends, less the directions forbidden.
rota_arco(Indices, Proibidos, A, B, D) :-
    ramo(R, N1, N2, D0),
    number(D0),
    get_assoc(N1, Indices, I1),
    get_assoc(N2, Indices, I2),
    I1 =\= I2,
    D is float(D0),
    (   \+ memberchk(R-inicio, Proibidos), A = I1, B = I2
    ;   \+ memberchk(R-fim, Proibidos), A = I2, B = I1
    ).

% Proibidos: Ramo-inicio (no driving from node 1 to node 2) and Ramo-fim (no driving from 2 to 1), now, with
% the cargo kinds Bits on board.
rota_proibidos(Agora, Camiao, Bits, Proibidos) :-
    HoraDoDia is Agora mod 1440,
    findall(R-Lado,
            ( restricao(R, Lado, Tipo, Valor, H, M),
              integer(H), integer(M),
              HoraDoDia >= H * 60 + M,
              rota_proibe(Tipo, Valor, Camiao, Bits) ),
            Proibidos0),
    sort(Proibidos0, Proibidos).

rota_proibe(largura, Valor, camiao(_, Largura, _), _) :- number(Valor), number(Largura), Largura > Valor.
rota_proibe(altura, Valor, camiao(_, _, Altura), _) :- number(Valor), number(Altura), Altura > Valor.
rota_proibe(peso, Valor, camiao(Peso, _, _), _) :- number(Valor), number(Peso), Peso > Valor.
rota_proibe(explosivo, _, _, Bits) :- Bits /\ 1 =\= 0.
rota_proibe(inflamavel, _, _, Bits) :- Bits /\ 2 =\= 0.
rota_proibe(sentido, _, _, _).

% ---------------------------------------------------------------------------------------------------------
% Shortest paths (Dijkstra with a pairing heap)

% rota_dijkstra(+Vizinhos, +Origem, -Dist, -Anterior): Dist and Anterior are terms indexed by node.
rota_dijkstra(Vizinhos, Origem, Dist, Anterior) :-
    functor(Vizinhos, _, N),
    rota_infinito(Inf),
    functor(Dist, dist, N),
    functor(Anterior, anterior, N),
    forall(between(1, N, I), (nb_setarg(I, Dist, Inf), nb_setarg(I, Anterior, 0))),
    nb_setarg(Origem, Dist, 0.0),
    singleton_heap(Heap, 0.0, Origem),
    rota_relaxar(Heap, Vizinhos, Dist, Anterior).

rota_relaxar(Heap0, Vizinhos, Dist, Anterior) :-
    (   get_from_heap(Heap0, D, I, Heap1)
    ->  arg(I, Dist, DI),
        (   D > DI
        ->  Heap = Heap1
        ;   arg(I, Vizinhos, Arcos),
            rota_arcos(Arcos, I, D, Dist, Anterior, Heap1, Heap)
        ),
        rota_relaxar(Heap, Vizinhos, Dist, Anterior)
    ;   true
    ).

rota_arcos([], _, _, _, _, Heap, Heap).
rota_arcos([J-W|Arcos], I, D, Dist, Anterior, Heap0, Heap) :-
    DJ is D + W,
    arg(J, Dist, Antes),
    (   DJ < Antes
    ->  nb_setarg(J, Dist, DJ),
        nb_setarg(J, Anterior, I),
        add_to_heap(Heap0, DJ, J, Heap1)
    ;   Heap1 = Heap0
    ),
    rota_arcos(Arcos, I, D, Dist, Anterior, Heap1, Heap).

% The nodes after Origem up to Destino, following Anterior back from Destino.
rota_caminho(Anterior, Origem, Destino, Caminho) :-
    rota_caminho(Anterior, Origem, Destino, [], Caminho).

rota_caminho(_, Origem, Origem, Caminho, Caminho) :- !.
rota_caminho(Anterior, Origem, No, Acc, Caminho) :-
    arg(No, Anterior, Antes),
    Antes > 0,
    rota_caminho(Anterior, Origem, Antes, [No|Acc], Caminho).


% ---------------------------------------------------------------------------------------------------------
% The order of the stops
%
% Point 0 is the start, points 1..N the stops. Costs are shortest-path lengths in millionths (whole numbers
% keep the order search exact and quick), directed since a restriction may close one direction only: a
% Custos term holds rows, row P + 1 with the costs from point P to points 0..N. There is one Custos for each
% cargo (argument Bits + 1 of Tabelas' custos term), shared between cargos that close the same roads.
%
% Stop P is bit P - 1 of a set. carga(Cheio, ME, MF, Sempre): all the stops, the stops with explosive
% parcels, those with flammable ones, and the kinds on board for good. A leg driven after the stops of a set
% Antes carries the kinds of the stops not in Antes, and Sempre.

rota_sem_caminho(1125899906842624).  % 2^50: "no way"; sums of these stay small integers

rota_percurso(Nomes, Redes, Origem, Paragens, Sempre, Fora0, Resposta) :-
    maplist([paragem(I, _, _), I]>>true, Paragens, Destinos),
    length(Destinos, N),
    rota_carga(Paragens, Sempre, Carga),
    rota_tabelas(Redes, [Origem|Destinos], Tabelas),
    rota_modelo(Tabelas, Carga, Modelo),
    rota_exacto_ate(Maximo),
    (   N =< Maximo
    ->  rota_held_karp(N, Modelo, Ordem)
    ;   rota_heuristica(N, Modelo, Ordem)
    ),
    numlist(1, N, Todos),
    subtract(Todos, Ordem, Deixados),
    findall(P, ( member(D, Deixados), nth1(D, Paragens, P) ), Perdidas),
    rota_pontos(Perdidas, Fora, Fora0),
    (   Ordem == []
    ->  rota_nenhuma(Fora, Resposta)
    ;   rota_juntar(Ordem, [Origem|Destinos], Tabelas, Carga, Indices),
        maplist(rota_nome(Nomes), Indices, Nos),
        msort(Fora, ForaOrdenados),
        Resposta = rota(Nos, ForaOrdenados)
    ).

rota_carga(Paragens, Sempre, carga(Cheio, ME, MF, Sempre)) :-
    length(Paragens, N),
    Cheio is (1 << N) - 1,
    rota_mascaras(Paragens, 0, 0, 0, ME, MF).

rota_mascaras([], _, ME, MF, ME, MF).
rota_mascaras([paragem(_, Bits, _)|Ps], Bit, ME0, MF0, ME, MF) :-
    ( Bits /\ 1 =\= 0 -> ME1 is ME0 \/ (1 << Bit) ; ME1 = ME0 ),
    ( Bits /\ 2 =\= 0 -> MF1 is MF0 \/ (1 << Bit) ; MF1 = MF0 ),
    Bit1 is Bit + 1,
    rota_mascaras(Ps, Bit1, ME1, MF1, ME, MF).

% The cargo kinds on board on a leg driven after the stops of Antes.
rota_bits_a_bordo(carga(Cheio, ME, MF, Sempre), Antes, Bits) :-
    Resto is Cheio xor Antes,
    ( Resto /\ ME =\= 0 -> E = 1 ; E = 0 ),
    ( Resto /\ MF =\= 0 -> F = 2 ; F = 0 ),
    Bits is Sempre \/ E \/ F.

% tabelas(Custos, Arvores): for each cargo, the costs between points and the shortest-path trees
% (Dist-Anterior, one per point in point order).
rota_tabelas(Redes, Pontos, tabelas(Custos, Arvores)) :-
    rota_tabelas_redes(0, Redes, Pontos, [], ListaCustos, ListaArvores),
    Custos =.. [custos|ListaCustos],
    Arvores =.. [arvores|ListaArvores].

rota_tabelas_redes(4, _, _, _, [], []) :- !.
rota_tabelas_redes(Bits, Redes, Pontos, Feitas, [C|Cs], [A|As]) :-
    rota_rede(Redes, Bits, K, Vizinhos),
    (   memberchk(K-(C-A), Feitas)
    ->  Feitas1 = Feitas
    ;   maplist(rota_dijkstra_de(Vizinhos), Pontos, A),
        maplist(rota_linha_custos(Pontos), A, Linhas),
        C =.. [custos|Linhas],
        Feitas1 = [K-(C-A)|Feitas]
    ),
    Bits1 is Bits + 1,
    rota_tabelas_redes(Bits1, Redes, Pontos, Feitas1, Cs, As).

% fixo(Custos) when the cargo closes no road, so one table serves every leg; else carga(Custos, Carga).
rota_modelo(tabelas(Custos, _), Carga, Modelo) :-
    Custos = custos(C0, C1, C2, C3),
    (   C1 == C0, C2 == C0, C3 == C0
    ->  Modelo = fixo(C0)
    ;   Modelo = carga(Custos, Carga)
    ).

% The cost table for a leg driven after the stops of Antes.
rota_custos_depois(fixo(Custos), _, Custos).
rota_custos_depois(carga(PorCarga, Carga), Antes, Custos) :-
    rota_bits_a_bordo(Carga, Antes, Bits),
    I is Bits + 1,
    arg(I, PorCarga, Custos).

rota_dijkstra_de(Vizinhos, Origem, Dist-Anterior) :-
    rota_dijkstra(Vizinhos, Origem, Dist, Anterior).

rota_linha_custos(Pontos, Dist-_, Linha) :-
    maplist(rota_custo_para(Dist), Pontos, Valores),
    Linha =.. [linha|Valores].

rota_custo_para(Dist, No, Custo) :-
    arg(No, Dist, D),
    (   D >= 1.0e299
    ->  rota_sem_caminho(Custo)
    ;   Custo is round(D * 1000000)
    ).

rota_custo(Custos, P, Q, C) :-
    P1 is P + 1,
    Q1 is Q + 1,
    arg(P1, Custos, Linha),
    arg(Q1, Linha, C).

% Joins the shortest paths between consecutive points into one list of node indices; each leg follows the
% trees of the cargo on board on it.
rota_juntar(Ordem, Pontos, tabelas(_, Arvores), Carga, Caminho) :-
    Pontos1 =.. [pontos|Pontos],
    rota_juntar(Ordem, 0, 0, Pontos1, Arvores, Carga, Caminho).

rota_juntar([], _, _, _, _, _, []).
rota_juntar([Q|Resto], P, Antes, Pontos, Arvores, Carga, Caminho) :-
    rota_bits_a_bordo(Carga, Antes, Bits),
    B1 is Bits + 1,
    arg(B1, Arvores, DaCarga),
    P1 is P + 1,
    Q1 is Q + 1,
    arg(P1, Pontos, De),
    nth1(P1, DaCarga, _-Anterior),
    arg(Q1, Pontos, Para),
    rota_caminho(Anterior, De, Para, Troco),
    append(Troco, Depois, Caminho),
    Antes1 is Antes \/ (1 << (Q - 1)),
    rota_juntar(Resto, Q, Antes1, Pontos, Arvores, Carga, Depois).

rota_nome(Nomes, I, Nome) :-
    arg(I, Nomes, Nome).

% rota_held_karp(+N, +Modelo, -Ordem): the cheapest order of the most stops that one route can make.
% Melhor(Set + 1) is a row whose argument J + 1 (bit J in Set) is the cost of the cheapest path from the start
% through the stops of Set ending at stop J + 1; Veio holds the bit before J. The leg into J is priced with
% the table of the cargo on board after the stops of Set without J.
rota_held_karp(N, Modelo, Ordem) :-
    Total is 1 << N,
    Cheio is Total - 1,
    functor(Melhor, melhor, Total),
    functor(Veio, veio, Total),
    rota_hk_tabelas(Modelo, N, Tabelas),
    rota_hk(1, Cheio, N, Tabelas, Melhor, Veio),
    rota_sem_caminho(Infinito),
    arg(Total, Melhor, Final),
    rota_hk_minimo(0, N, Final, Infinito, -1, _, Ultimo0),
    (   Ultimo0 >= 0
    ->  Conjunto = Cheio, Ultimo = Ultimo0
    ;   rota_hk_maior(1, Cheio, Melhor, Infinito, t(0, Infinito, 0, -1), t(_, _, Conjunto, Ultimo))
    ),
    rota_hk_ordem(Conjunto, Ultimo, Veio, [], Ordem).

% fixa(DoInicio, Colunas), or por_carga(Carga, DoInicio per cargo, Colunas per cargo).
% Colunas(J + 1)(I + 1) is the cost from point I + 1 to point J + 1.
rota_hk_tabelas(fixo(Custos), N, fixa(DoInicio, Colunas)) :-
    arg(1, Custos, DoInicio),
    rota_colunas(N, Custos, Colunas).
rota_hk_tabelas(carga(PorCarga, Carga), N, por_carga(Carga, Inicios, TodasColunas)) :-
    PorCarga =.. [_|Lista],
    maplist([Custos, D]>>arg(1, Custos, D), Lista, ListaInicios),
    maplist(rota_colunas(N), Lista, ListaColunas),
    Inicios =.. [inicios|ListaInicios],
    TodasColunas =.. [colunas|ListaColunas].

rota_hk_tabela(fixa(DoInicio, Colunas), _, DoInicio, Colunas).
rota_hk_tabela(por_carga(Carga, Inicios, TodasColunas), Antes, DoInicio, Colunas) :-
    rota_bits_a_bordo(Carga, Antes, Bits),
    I is Bits + 1,
    arg(I, Inicios, DoInicio),
    arg(I, TodasColunas, Colunas).

rota_colunas(N, Custos, Colunas) :-
    findall(Coluna,
            ( between(1, N, J),
              J1 is J + 1,
              findall(C, ( between(1, N, I), I1 is I + 1, arg(I1, Custos, Linha), arg(J1, Linha, C) ), Cs),
              Coluna =.. [coluna|Cs] ),
            Lista),
    Colunas =.. [colunas|Lista].

rota_hk(Conjunto, Cheio, N, Tabelas, Melhor, Veio) :-
    (   Conjunto > Cheio
    ->  true
    ;   functor(Linha, linha, N),
        functor(Origem, origem, N),
        rota_hk_estados(0, N, Conjunto, Tabelas, Melhor, Linha, Origem),
        I is Conjunto + 1,
        arg(I, Melhor, Linha),
        arg(I, Veio, Origem),
        rota_hk(I, Cheio, N, Tabelas, Melhor, Veio)
    ).

rota_hk_estados(J, N, Conjunto, Tabelas, Melhor, Linha, Origem) :-
    (   J >= N
    ->  true
    ;   J1 is J + 1,
        (   Conjunto /\ (1 << J) =:= 0
        ->  true
        ;   Antes is Conjunto xor (1 << J),
            rota_hk_tabela(Tabelas, Antes, DoInicio, Colunas),
            (   Antes =:= 0
            ->  J2 is J + 2,
                arg(J2, DoInicio, C),
                O = -1
            ;   IAntes is Antes + 1,
                arg(IAntes, Melhor, LinhaAntes),
                arg(J1, Colunas, Coluna),
                rota_sem_caminho(Infinito),
                Maior is Infinito * 64,
                rota_hk_min(Antes, LinhaAntes, Coluna, Maior, -1, C, O)
            ),
            arg(J1, Linha, C),
            arg(J1, Origem, O)
        ),
        rota_hk_estados(J1, N, Conjunto, Tabelas, Melhor, Linha, Origem)
    ).

% The cheapest way into point J + 1 from a path ending at some bit I of Bits.
rota_hk_min(Bits, LinhaAntes, Coluna, Melhor0, Veio0, Melhor, Veio) :-
    (   Bits =:= 0
    ->  Melhor = Melhor0, Veio = Veio0
    ;   I is lsb(Bits),
        I1 is I + 1,
        arg(I1, LinhaAntes, D),
        arg(I1, Coluna, W),
        V is D + W,
        Resto is Bits /\ (Bits - 1),
        (   V < Melhor0
        ->  rota_hk_min(Resto, LinhaAntes, Coluna, V, I, Melhor, Veio)
        ;   rota_hk_min(Resto, LinhaAntes, Coluna, Melhor0, Veio0, Melhor, Veio)
        )
    ).

% The cheapest end of a row among the ends cheaper than Custo0 (Ultimo -1 when none).
rota_hk_minimo(J, N, Final, Custo0, Ultimo0, Custo, Ultimo) :-
    (   J >= N
    ->  Custo = Custo0, Ultimo = Ultimo0
    ;   J1 is J + 1,
        arg(J1, Final, C),
        (   C < Custo0
        ->  rota_hk_minimo(J1, N, Final, C, J, Custo, Ultimo)
        ;   rota_hk_minimo(J1, N, Final, Custo0, Ultimo0, Custo, Ultimo)
        )
    ).

% Among the sets that a route can visit whole: the one with the most stops, then the cheapest, as
% t(Tamanho, Custo, Conjunto, Ultimo).
rota_hk_maior(Conjunto, Cheio, Melhor, Infinito, Melhor0, Resultado) :-
    (   Conjunto >= Cheio
    ->  Resultado = Melhor0
    ;   I is Conjunto + 1,
        arg(I, Melhor, Linha),
        rota_hk_fim(Conjunto, Linha, Infinito, -1, Custo, Ultimo),
        Tamanho is popcount(Conjunto),
        Melhor0 = t(Tamanho0, Custo0, _, _),
        (   Ultimo >= 0,
            ( Tamanho > Tamanho0 ; Tamanho =:= Tamanho0, Custo < Custo0 )
        ->  Melhor1 = t(Tamanho, Custo, Conjunto, Ultimo)
        ;   Melhor1 = Melhor0
        ),
        rota_hk_maior(I, Cheio, Melhor, Infinito, Melhor1, Resultado)
    ).

% The cheapest end among the bits of a set that are cheaper than Custo0 (Ultimo -1 when none).
rota_hk_fim(Bits, Linha, Custo0, Ultimo0, Custo, Ultimo) :-
    (   Bits =:= 0
    ->  Custo = Custo0, Ultimo = Ultimo0
    ;   J is lsb(Bits),
        J1 is J + 1,
        arg(J1, Linha, C),
        Resto is Bits /\ (Bits - 1),
        (   C < Custo0
        ->  rota_hk_fim(Resto, Linha, C, J, Custo, Ultimo)
        ;   rota_hk_fim(Resto, Linha, Custo0, Ultimo0, Custo, Ultimo)
        )
    ).

% Walks back from the last bit; the order holds the points as 1..N.
rota_hk_ordem(_, -1, _, Ordem, Ordem) :- !.
rota_hk_ordem(Conjunto, J, Veio, Acc, Ordem) :-
    I is Conjunto + 1,
    arg(I, Veio, Origem),
    J1 is J + 1,
    arg(J1, Origem, Antes),
    Antes1 is Conjunto xor (1 << J),
    rota_hk_ordem(Antes1, Antes, Veio, [J1|Acc], Ordem).

% rota_heuristica(+N, +Modelo, -Ordem): nearest neighbour from the start (it stops when no stop left can be
% reached), then local search (2-opt: reverse a stretch; Or-opt: move a stretch of any length elsewhere,
% either way round; of up to three stops when the cargo changes which roads a leg may use) to a local
% optimum, then a few double-bridge kicks, each followed by local search, keeping the best order found.
rota_pontapes(8).

% Or-opt moves stretches of up to this many points (all but one).
rota_troco_maximo(N, L) :- L is N - 2.

rota_heuristica(N, Modelo0, Ordem) :-
    numlist(1, N, Pontos),
    rota_vizinho_mais_proximo(0, 0, Pontos, Modelo0, Ordem0),
    rota_modelo_sem(Modelo0, Ordem0, Modelo),
    rota_busca_local_modelo(Modelo, Ordem0, Ordem1),
    rota_custo_ordem(Modelo, Ordem1, Custo1),
    length(Ordem1, M),
    rota_pontapes(K),
    rota_iterar(K, 12345, M, Modelo, Ordem1, Custo1, Ordem, _).

% The stops that the walk left out keep their parcels on board for good.
rota_modelo_sem(fixo(Custos), _, fixo(Custos)).
rota_modelo_sem(carga(PorCarga, carga(Cheio, ME, MF, Sempre0)), Ordem, carga(PorCarga, Carga)) :-
    foldl([Q, A0, A]>>(A is A0 \/ (1 << (Q - 1))), Ordem, 0, Visitados),
    Deixados is Cheio xor Visitados,
    ( Deixados /\ ME =\= 0 -> E = 1 ; E = 0 ),
    ( Deixados /\ MF =\= 0 -> F = 2 ; F = 0 ),
    Sempre is Sempre0 \/ E \/ F,
    Carga = carga(Cheio, ME, MF, Sempre).

rota_vizinho_mais_proximo(_, _, [], _, []) :- !.
rota_vizinho_mais_proximo(P, Antes, Resto, Modelo, Ordem) :-
    rota_custos_depois(Modelo, Antes, Custos),
    findall(D-Q0, (member(Q0, Resto), rota_custo(Custos, P, Q0, D)), Opcoes),
    keysort(Opcoes, [D-Q|_]),
    rota_sem_caminho(Infinito),
    (   D >= Infinito
    ->  Ordem = []
    ;   Ordem = [Q|Ordem1],
        selectchk(Q, Resto, Resto1),
        Antes1 is Antes \/ (1 << (Q - 1)),
        rota_vizinho_mais_proximo(Q, Antes1, Resto1, Modelo, Ordem1)
    ).

rota_custo_ordem(Modelo, Ordem, Custo) :-
    foldl(rota_somar_passo(Modelo), Ordem, 0-0-0, _-_-Custo).

rota_somar_passo(Modelo, Q, P-Antes-C0, Q-Antes1-C) :-
    rota_custos_depois(Modelo, Antes, Custos),
    rota_custo(Custos, P, Q, D),
    C is C0 + D,
    Antes1 is Antes \/ (1 << (Q - 1)).

rota_busca_local_modelo(fixo(Custos), Ordem0, Ordem) :-
    rota_busca_local(Ordem0, Custos, Ordem).
rota_busca_local_modelo(carga(PorCarga, Carga), Ordem0, Ordem) :-
    rota_busca_local_carga(Ordem0, PorCarga, Carga, Ordem).

% Iterated local search: a kick cuts the order in four, A B C D, and joins it as A C B D.
rota_iterar(K, _, N, _, Ordem, Custo, Ordem, Custo) :-
    ( K =:= 0 ; N < 4 ),
    !.
rota_iterar(K, Semente, N, Modelo, Melhor, CustoMelhor, Ordem, Custo) :-
    rota_aleatorio(Semente, S1, X1),
    rota_aleatorio(S1, S2, X2),
    rota_aleatorio(S2, S3, X3),
    msort([X1, X2, X3], Cortes0),
    maplist(rota_corte(N), Cortes0, Cortes1),
    msort(Cortes1, [A, B, C]),
    (   A < B, B < C
    ->  rota_dividir(A, Melhor, PA, R1),
        LB is B - A,
        rota_dividir(LB, R1, PB, R2),
        LC is C - B,
        rota_dividir(LC, R2, PC, PD),
        append([PA, PC, PB, PD], Chutado),
        rota_busca_local_modelo(Modelo, Chutado, Novo),
        rota_custo_ordem(Modelo, Novo, CustoNovo),
        (   CustoNovo < CustoMelhor
        ->  Melhor1 = Novo, Custo1 = CustoNovo
        ;   Melhor1 = Melhor, Custo1 = CustoMelhor
        )
    ;   Melhor1 = Melhor, Custo1 = CustoMelhor
    ),
    K1 is K - 1,
    rota_iterar(K1, S3, N, Modelo, Melhor1, Custo1, Ordem, Custo).

rota_aleatorio(Semente, Proxima, X) :-
    Proxima is (Semente * 1103515245 + 12345) mod 2147483648,
    X is Proxima >> 8.

rota_corte(N, X, C) :-
    C is 1 + X mod (N - 1).

rota_dividir(0, Lista, [], Lista) :- !.
rota_dividir(K, [X|Xs], [X|Frente], Resto) :-
    K1 is K - 1,
    rota_dividir(K1, Xs, Frente, Resto).

% Local search. The order is a term T with the start at argument 1 and the point at position K (1..N) at
% argument K + 1; F(K + 1) and B(K + 1) sum the costs of the first K steps driven forwards and backwards, so
% every move is priced in constant time.
rota_busca_local(Ordem0, Custos, Ordem) :-
    length(Ordem0, N),
    T =.. [t, 0|Ordem0],
    rota_prefixos(T, N, Custos, F, B),
    (   rota_melhoria(T, N, Custos, F, B, Movimento)
    ->  rota_aplicar(Movimento, Ordem0, Ordem1),
        rota_busca_local(Ordem1, Custos, Ordem)
    ;   Ordem = Ordem0
    ).

rota_prefixos(T, N, Custos, F, B) :-
    rota_somas(1, N, T, Custos, 0, 0, Fs, Bs),
    F =.. [f, 0|Fs],
    B =.. [b, 0|Bs].

rota_somas(K, N, T, Custos, F0, B0, Fs, Bs) :-
    (   K > N
    ->  Fs = [], Bs = []
    ;   K0 is K - 1,
        rota_cp(T, Custos, K0, K, CF),
        rota_cp(T, Custos, K, K0, CB),
        F1 is F0 + CF,
        B1 is B0 + CB,
        Fs = [F1|Fs1],
        Bs = [B1|Bs1],
        K1 is K + 1,
        rota_somas(K1, N, T, Custos, F1, B1, Fs1, Bs1)
    ).

% Cost from the point at position P to the point at position Q.
rota_cp(T, Custos, P, Q, C) :-
    P1 is P + 1,
    Q1 is Q + 1,
    arg(P1, T, A),
    arg(Q1, T, B),
    rota_custo(Custos, A, B, C).

rota_soma(S, K, V) :-
    K1 is K + 1,
    arg(K1, S, V).

% The first move that shortens the route.
rota_melhoria(T, N, Custos, F, B, inverter(I, J)) :-
    between(1, N, I),
    I0 is I - 1,
    I1 is I + 1,
    between(I1, N, J),
    rota_cp(T, Custos, I0, J, Entra1),
    rota_cp(T, Custos, I0, I, Sai1),
    (   J < N
    ->  J1 is J + 1,
        rota_cp(T, Custos, I, J1, Entra2),
        rota_cp(T, Custos, J, J1, Sai2)
    ;   Entra2 = 0, Sai2 = 0
    ),
    rota_soma(F, I, FI), rota_soma(F, J, FJ),
    rota_soma(B, I, BI), rota_soma(B, J, BJ),
    Delta is Entra1 - Sai1 + Entra2 - Sai2 + (BJ - BI) - (FJ - FI),
    Delta < 0.
rota_melhoria(T, N, Custos, F, B, mover(I, J, P, Sentido)) :-
    between(1, N, I),
    rota_troco_maximo(N, LMax),
    between(0, LMax, L),
    J is I + L,
    J =< N,
    I0 is I - 1,
    rota_cp(T, Custos, I0, I, Sai1),
    (   J < N
    ->  J1 is J + 1,
        rota_cp(T, Custos, J, J1, Sai2),
        rota_cp(T, Custos, I0, J1, Junta)
    ;   Sai2 = 0, Junta = 0
    ),
    Poupa is Sai1 + Sai2 - Junta,
    rota_soma(F, I, FI), rota_soma(F, J, FJ),
    rota_soma(B, I, BI), rota_soma(B, J, BJ),
    Inverso is (BJ - BI) - (FJ - FI),
    between(0, N, P),
    ( P < I0 ; P > J ),
    (   P < N
    ->  P1 is P + 1,
        rota_cp(T, Custos, P, P1, Parte)
    ;   Parte = 0
    ),
    (   Sentido = frente,
        rota_cp(T, Custos, P, I, E1),
        (   P < N -> rota_cp(T, Custos, J, P1, E2) ; E2 = 0 ),
        Interno = 0
    ;   L > 0,
        Sentido = tras,
        rota_cp(T, Custos, P, J, E1),
        (   P < N -> rota_cp(T, Custos, I, P1, E2) ; E2 = 0 ),
        Interno = Inverso
    ),
    Delta is E1 + E2 - Parte + Interno - Poupa,
    Delta < 0,
    !.

rota_aplicar(inverter(I, J), Ordem0, Ordem) :-
    I0 is I - 1,
    L is J - I + 1,
    rota_dividir(I0, Ordem0, Antes, R1),
    rota_dividir(L, R1, Meio, Depois),
    reverse(Meio, Invertido),
    append([Antes, Invertido, Depois], Ordem).
rota_aplicar(mover(I, J, P, Sentido), Ordem0, Ordem) :-
    I0 is I - 1,
    L is J - I + 1,
    rota_dividir(I0, Ordem0, Antes, R1),
    rota_dividir(L, R1, Troco0, Depois),
    (   Sentido == tras -> reverse(Troco0, Troco) ; Troco = Troco0 ),
    append(Antes, Depois, Sem),
    (   P < I -> Onde = P ; Onde is P - L ),
    rota_dividir(Onde, Sem, Frente, Tras),
    append([Frente, Troco, Tras], Ordem).

% Local search when the cargo on board changes which roads a leg may use. A leg's cargo depends only on where
% the last explosive stop and the last flammable stop lie in the order, so a move is priced in constant time
% all the same: the new order is a few stretches of the current one (seg(I, J, f) forwards, seg(I, J, t)
% backwards), the last explosive and flammable stops of the new order follow from the stretches, and the
% legs inside a stretch are summed from prefix sums of the current order, one set for each cargo.
%
% The context: ctx(T, M, F, B, UltimoE, PrimeiroE, UltimoF, PrimeiroF, SempreE, SempreF, PorCarga). T is the
% order with the start at argument 1 and the point at position K (1..M) at argument K + 1. F and B hold, for
% each cargo, the sums of the first K legs driven forwards and backwards (argument K + 1). UltimoE(K + 1) is
% the last explosive stop at a position up to K (0 when none), PrimeiroE(K + 1) the first at K or later
% (M + 1 when none); the same for flammable stops. SempreE and SempreF are 1 when that kind stays on board.
%
% A move is kept only when the order it makes, summed leg by leg, is shorter: the search always ends.
rota_busca_local_carga(Ordem0, PorCarga, Carga, Ordem) :-
    length(Ordem0, M),
    M >= 2,
    rota_contexto(Ordem0, PorCarga, Carga, Ctx),
    rota_preco(Ctx, [seg(1, M, f)], Actual),
    rota_melhoria_carga(Ctx, M, Actual, Pecas),
    !,
    rota_montar(Pecas, Ctx, Ordem1),
    Modelo = carga(PorCarga, Carga),
    rota_custo_ordem(Modelo, Ordem0, Antes),
    rota_custo_ordem(Modelo, Ordem1, Depois),
    (   Depois < Antes
    ->  rota_busca_local_carga(Ordem1, PorCarga, Carga, Ordem)
    ;   Ordem = Ordem0
    ).
rota_busca_local_carga(Ordem, _, _, Ordem).

rota_contexto(Ordem, PorCarga, carga(_, ME, MF, Sempre), Ctx) :-
    length(Ordem, M),
    T =.. [t, 0|Ordem],
    findall(Fs-Bs,
            ( between(1, 4, C),
              arg(C, PorCarga, Custos),
              rota_somas(1, M, T, Custos, 0, 0, Fs0, Bs0),
              Fs =.. [f, 0|Fs0],
              Bs =.. [b, 0|Bs0] ),
            Somas),
    pairs_keys_values(Somas, ListaF, ListaB),
    F =.. [f|ListaF],
    B =.. [b|ListaB],
    rota_marcas(Ordem, ME, MarcasE),
    rota_marcas(Ordem, MF, MarcasF),
    rota_ultimos_ate(MarcasE, UltimoE),
    rota_primeiros_desde(MarcasE, M, PrimeiroE),
    rota_ultimos_ate(MarcasF, UltimoF),
    rota_primeiros_desde(MarcasF, M, PrimeiroF),
    SempreE is Sempre /\ 1,
    SempreF is (Sempre /\ 2) >> 1,
    Ctx = ctx(T, M, F, B, UltimoE, PrimeiroE, UltimoF, PrimeiroF, SempreE, SempreF, PorCarga).

% 1 for the stops of the order in Mascara, 0 for the others.
rota_marcas(Ordem, Mascara, Marcas) :-
    maplist(rota_marca_de(Mascara), Ordem, Marcas).

rota_marca_de(Mascara, Q, X) :-
    (   Mascara /\ (1 << (Q - 1)) =\= 0
    ->  X = 1
    ;   X = 0
    ).

% Ultimos(K + 1): the last marked position up to K, 0 when none.
rota_ultimos_ate(Marcas, Termo) :-
    rota_ultimos_ate(Marcas, 1, 0, Lista),
    Termo =.. [ultimos, 0|Lista].

rota_ultimos_ate([], _, _, []).
rota_ultimos_ate([X|Xs], K, U0, [U|Us]) :-
    ( X =:= 1 -> U = K ; U = U0 ),
    K1 is K + 1,
    rota_ultimos_ate(Xs, K1, U, Us).

% Primeiros(K + 1): the first marked position from K on, M + 1 when none (K from 0 to M + 1).
rota_primeiros_desde(Marcas, M, Termo) :-
    M1 is M + 1,
    reverse(Marcas, Invertidas),
    rota_primeiros_desde(Invertidas, M, M1, [M1], Lista),
    Lista = [P1|_],
    Termo =.. [primeiros, P1|Lista].

rota_primeiros_desde([], _, _, Lista, Lista).
rota_primeiros_desde([X|Xs], K, P0, Acc, Lista) :-
    ( X =:= 1 -> P = K ; P = P0 ),
    K1 is K - 1,
    rota_primeiros_desde(Xs, K1, P, [P|Acc], Lista).

rota_marca(Termo, K, V) :-
    K1 is K + 1,
    arg(K1, Termo, V).

% Or-opt here moves stretches of up to three points: pricing a move costs a few times more than with one
% table, and longer stretches seldom pay.
rota_troco_carga(M, L) :- L is min(2, M - 2).

% The moves, as stretches of the current order: the first that shortens the route.
rota_melhoria_carga(Ctx, M, Actual, Pecas) :-
    (   between(1, M, I),
        I1 is I + 1,
        between(I1, M, J),
        rota_pecas_inverter(I, J, M, Pecas)
    ;   between(1, M, I),
        rota_troco_carga(M, LMax),
        between(0, LMax, L),
        J is I + L,
        J =< M,
        I0 is I - 1,
        between(0, M, P),
        ( P < I0 ; P > J ),
        ( Sentido = f ; L > 0, Sentido = t ),
        rota_pecas_mover(I, J, P, Sentido, M, Pecas)
    ),
    rota_preco(Ctx, Pecas, Custo),
    Custo < Actual,
    !.

rota_pecas_inverter(I, J, M, Pecas) :-
    I0 is I - 1,
    J1 is J + 1,
    rota_pecas([seg(1, I0, f), seg(I, J, t), seg(J1, M, f)], Pecas).

rota_pecas_mover(I, J, P, Sentido, M, Pecas) :-
    I0 is I - 1,
    J1 is J + 1,
    P1 is P + 1,
    (   P < I
    ->  rota_pecas([seg(1, P, f), seg(I, J, Sentido), seg(P1, I0, f), seg(J1, M, f)], Pecas)
    ;   rota_pecas([seg(1, I0, f), seg(J1, P, f), seg(I, J, Sentido), seg(P1, M, f)], Pecas)
    ).

rota_pecas([], []).
rota_pecas([seg(I, J, S)|Resto], Pecas) :-
    (   I > J
    ->  rota_pecas(Resto, Pecas)
    ;   Pecas = [seg(I, J, S)|Pecas1],
        rota_pecas(Resto, Pecas1)
    ).

rota_montar(Pecas, ctx(T, _, _, _, _, _, _, _, _, _, _), Ordem) :-
    foldl(rota_montar_peca(T), Pecas, Ordem, []).

rota_montar_peca(T, seg(I, J, Sentido), Ordem, Resto) :-
    (   Sentido == f
    ->  findall(Q, ( between(I, J, K), K1 is K + 1, arg(K1, T, Q) ), Qs)
    ;   findall(Q, ( between(I, J, K0), K is I + J - K0, K1 is K + 1, arg(K1, T, Q) ), Qs)
    ),
    append(Qs, Resto, Ordem).

% Cost of the order made of the stretches Pecas. Legs into new positions up to T1 carry both kinds that
% matter, legs up to T2 only the kind BM, later legs neither.
rota_preco(Ctx, Pecas, Custo) :-
    Ctx = ctx(_, M, _, _, _, _, _, _, SempreE, SempreF, _),
    rota_ultimas(Pecas, 1, Ctx, 0, 0, UE, UF),
    ( SempreE =:= 1 -> TE is M + 1 ; TE = UE ),
    ( SempreF =:= 1 -> TF is M + 1 ; TF = UF ),
    (   TE > TF
    ->  T1 = TF, T2 = TE, BM = 1
    ;   T1 = TE, T2 = TF, BM = 2
    ),
    rota_somar_pecas(Pecas, 1, 0, Ctx, T1, T2, BM, 0, Custo).

% The new positions of the last explosive and last flammable stops.
rota_ultimas([], _, _, UE, UF, UE, UF).
rota_ultimas([seg(I, J, Sentido)|Pecas], Base, Ctx, UE0, UF0, UE, UF) :-
    Ctx = ctx(_, _, _, _, UltimoE, PrimeiroE, UltimoF, PrimeiroF, _, _, _),
    rota_ultima_na_peca(Sentido, I, J, Base, UltimoE, PrimeiroE, UE0, UE1),
    rota_ultima_na_peca(Sentido, I, J, Base, UltimoF, PrimeiroF, UF0, UF1),
    Base1 is Base + J - I + 1,
    rota_ultimas(Pecas, Base1, Ctx, UE1, UF1, UE, UF).

rota_ultima_na_peca(f, I, J, Base, Ultimos, _, U0, U) :-
    rota_marca(Ultimos, J, K),
    (   K >= I
    ->  U is max(U0, Base + K - I)
    ;   U = U0
    ).
rota_ultima_na_peca(t, I, J, Base, _, Primeiros, U0, U) :-
    rota_marca(Primeiros, I, K),
    (   K =< J
    ->  U is max(U0, Base + J - K)
    ;   U = U0
    ).

rota_somar_pecas([], _, _, _, _, _, _, Custo, Custo).
rota_somar_pecas([seg(I, J, Sentido)|Pecas], Base, Anterior, Ctx, T1, T2, BM, Custo0, Custo) :-
    Ctx = ctx(T, _, F, B, _, _, _, _, _, _, PorCarga),
    Fim is Base + J - I,
    (   Sentido == f
    ->  IP is I + 1, IU is J + 1
    ;   IP is J + 1, IU is I + 1
    ),
    arg(IP, T, Primeiro),
    arg(IU, T, Ultimo),
    (   Base =< T1 -> Bits = 3
    ;   Base =< T2 -> Bits = BM
    ;   Bits = 0
    ),
    C1 is Bits + 1,
    arg(C1, PorCarga, Custos),
    rota_custo(Custos, Anterior, Primeiro, Entrada),
    % The legs inside the stretch reach new positions Base + 1 .. Fim.
    (   Fim =:= Base
    ->  Interno = 0
    ;   Fim =< T1
    ->  rota_interno_todo(Sentido, I, J, 4, F, B, Interno)
    ;   Base >= T2
    ->  rota_interno_todo(Sentido, I, J, 1, F, B, Interno)
    ;   De2 is max(Base + 1, T1 + 1),
        Ate1 is min(Fim, T1),
        Ate2 is min(Fim, T2),
        De3 is max(Base + 1, T2 + 1),
        Base1 is Base + 1,
        rota_intervalo(Sentido, I, J, Base, Base1, Ate1, 3, Ctx, S1),
        rota_intervalo(Sentido, I, J, Base, De2, Ate2, BM, Ctx, S2),
        rota_intervalo(Sentido, I, J, Base, De3, Fim, 0, Ctx, S3),
        Interno is S1 + S2 + S3
    ),
    Custo1 is Custo0 + Entrada + Interno,
    Proxima is Fim + 1,
    rota_somar_pecas(Pecas, Proxima, Ultimo, Ctx, T1, T2, BM, Custo1, Custo).

% All the legs inside a stretch with the table at argument C of F and B.
rota_interno_todo(f, I, J, C, F, _, Soma) :-
    arg(C, F, Somas),
    I1 is I + 1,
    J1 is J + 1,
    arg(J1, Somas, SJ),
    arg(I1, Somas, SI),
    Soma is SJ - SI.
rota_interno_todo(t, I, J, C, _, B, Soma) :-
    arg(C, B, Somas),
    I1 is I + 1,
    J1 is J + 1,
    arg(J1, Somas, SJ),
    arg(I1, Somas, SI),
    Soma is SJ - SI.

% The legs of a stretch that reach new positions De .. Ate, driven with the cargo Bits.
rota_intervalo(Sentido, I, J, Base, De, Ate, Bits, Ctx, Soma) :-
    (   De > Ate
    ->  Soma = 0
    ;   Ctx = ctx(_, _, F, B, _, _, _, _, _, _, _),
        C1 is Bits + 1,
        (   Sentido == f
        ->  arg(C1, F, Somas),
            Alto is I + Ate - Base,
            Baixo is I + De - Base - 1
        ;   arg(C1, B, Somas),
            Alto is J - De + Base + 1,
            Baixo is J - Ate + Base
        ),
        rota_marca(Somas, Alto, SA),
        rota_marca(Somas, Baixo, SB),
        Soma is SA - SB
    ).
