% exemplo.pl — the GPS route planner, consulted before the map's facts ("bc.pl").
%
% inicio_no_tempo_clean_nos(+No, +Minuto) writes one line: the route from node No as a Prolog list without
% blanks, or "!" and a short reason when there is none.
%
% Rules:
% - The route starts after No (No itself is not in the list) and ends at the last delivery point visited;
%   consecutive nodes are joined by a road (ramo/4), driven in either direction unless a restriction
%   forbids that direction now.
% - It visits the node of every delivery point named by a parcel still in the base (encomenda/3,
%   ponto_entrega/2; the first ponto_entrega fact of a name counts). A delivery point at No is already
%   visited. No parcel left: "!"; parcels left but all for No: [].
% - Its length (the ramo/4 distances) is the least possible: exact order (Held-Karp over shortest paths) for
%   up to 12 delivery points, nearest neighbour improved by 2-opt, Or-opt and a few kicks beyond that.
% - Now is relogio/2 (the first fact; 0:00 when none) plus Minuto. A restriction counts from its hour:minute
%   to the end of that day, every day. At inicio it forbids driving the road from its first node to its
%   second; at fim, from its second to its first. largura, altura and peso forbid when the truck's figure
%   (the first camiao/6 fact) exceeds the value; a value "_" forbids nothing. explosivo and inflamavel forbid
%   while some parcel left is of that kind. Any other kind (velocidade too) forbids nothing.
% - Names are written with writeq, so a name that needs quotes comes back quoted.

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
rota_escrever(Nos) :-
    writeq(Nos),
    nl.

% rota_planear(+No, +Minuto, -Resposta): Resposta is the list of nodes or falha(Motivo).
rota_planear(No, Minuto, Resposta) :-
    rota_indices(Nomes, Indices),
    (   get_assoc(No, Indices, Origem)
    ->  rota_destinos(Indices, Origem, Destinos, Resposta0),
        (   nonvar(Resposta0)
        ->  Resposta = Resposta0
        ;   Destinos == []
        ->  Resposta = []
        ;   rota_agora(Minuto, Agora),
            rota_vizinhos(Indices, Agora, Vizinhos),
            rota_percurso(Nomes, Vizinhos, Origem, Destinos, Resposta)
        )
    ;   format(string(Motivo), "unknown start node ~q", [No]),
        Resposta = falha(Motivo)
    ).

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

% The node indices of the delivery points still to visit, without the start node, without repeats.
rota_destinos(Indices, Origem, Destinos, Falha) :-
    findall(P, encomenda(_, _, P), Pontos0),
    (   Pontos0 == []
    ->  Falha = falha('nothing left to deliver'), Destinos = []
    ;   sort(Pontos0, Pontos),
        rota_nos_dos_pontos(Pontos, Indices, Nos, Falha),
        (   var(Falha)
        ->  sort(Nos, Unicos),
            exclude(==(Origem), Unicos, Destinos)
        ;   Destinos = []
        )
    ).

rota_nos_dos_pontos([], _, [], _).
rota_nos_dos_pontos([P|Ps], Indices, Nos, Falha) :-
    (   ponto_entrega(P, No), get_assoc(No, Indices, I)
    ->  Nos = [I|Resto],
        rota_nos_dos_pontos(Ps, Indices, Resto, Falha)
    ;   format(string(Motivo), "delivery point ~q is no node of the map", [P]),
        Falha = falha(Motivo),
        Nos = []
    ).

% Minutes since 0:00 of the first day.
rota_agora(Minuto, Agora) :-
    (   relogio(H, M)
    ->  true
    ;   H = 0, M = 0
    ),
    Agora is H * 60 + M + Minuto.

% ---------------------------------------------------------------------------------------------------------
% Roads and restrictions

% Vizinhos: a term whose argument I is the list of J-Distancia for the roads that may be driven from I to J.
rota_vizinhos(Indices, Agora, Vizinhos) :-
    assoc_to_keys(Indices, Chaves),
    length(Chaves, N),
    functor(Vizinhos, vizinhos, N),
    rota_proibidos(Agora, Proibidos),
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

% Both directions of every road with known ends, less the directions forbidden now.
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

% Proibidos: Ramo-inicio (no driving from node 1 to node 2) and Ramo-fim (no driving from 2 to 1).
rota_proibidos(Agora, Proibidos) :-
    HoraDoDia is Agora mod 1440,
    (   camiao(_, _, Peso, Largura, Altura, _)
    ->  Camiao = camiao(Peso, Largura, Altura)
    ;   Camiao = nenhum
    ),
    findall(Tipos, encomenda(_, Tipos, _), ListasTipos),
    findall(R-Lado,
            ( restricao(R, Lado, Tipo, Valor, H, M),
              integer(H), integer(M),
              HoraDoDia >= H * 60 + M,
              rota_proibe(Tipo, Valor, Camiao, ListasTipos) ),
            Proibidos0),
    sort(Proibidos0, Proibidos).

rota_proibe(largura, Valor, camiao(_, Largura, _), _) :- number(Valor), number(Largura), Largura > Valor.
rota_proibe(altura, Valor, camiao(_, _, Altura), _) :- number(Valor), number(Altura), Altura > Valor.
rota_proibe(peso, Valor, camiao(Peso, _, _), _) :- number(Valor), number(Peso), Peso > Valor.
rota_proibe(explosivo, _, _, ListasTipos) :- rota_carga(explosivo, ListasTipos).
rota_proibe(inflamavel, _, _, ListasTipos) :- rota_carga(inflamavel, ListasTipos).

rota_carga(Tipo, ListasTipos) :-
    member(Tipos, ListasTipos),
    is_list(Tipos),
    memberchk(Tipo, Tipos),
    !.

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
% The order of the delivery points
%
% Point 0 is the start, points 1..N the delivery points. Costs are shortest-path lengths in millionths (whole
% numbers keep the order search exact and quick), directed since a restriction may close one direction only:
% Custos is a term of rows, row P + 1 holding the costs from point P to points 0..N.

rota_sem_caminho(1125899906842624).  % 2^50: "no way"; sums of these stay small integers

rota_percurso(Nomes, Vizinhos, Origem, Destinos, Resposta) :-
    Pontos = [Origem|Destinos],
    maplist(rota_dijkstra_de(Vizinhos), Pontos, Arvores),
    maplist(rota_linha_custos(Pontos), Arvores, Linhas),
    Custos =.. [custos|Linhas],
    rota_sem_caminho(Infinito),
    arg(1, Custos, DoInicio),
    (   rota_inalcancavel(Destinos, 2, DoInicio, Infinito, NaoAlcancado)
    ->  arg(NaoAlcancado, Nomes, Nome),
        format(string(Motivo), "delivery point at node ~q cannot be reached", [Nome]),
        Resposta = falha(Motivo)
    ;   length(Destinos, N),
        rota_exacto_ate(Maximo),
        (   N =< Maximo
        ->  rota_held_karp(N, Custos, Ordem, Custo)
        ;   rota_heuristica(N, Custos, Ordem, Custo)
        ),
        (   Custo >= Infinito
        ->  Resposta = falha('no order of the delivery points can be driven now')
        ;   rota_juntar([0|Ordem], Pontos, Arvores, Indices),
            maplist(rota_nome(Nomes), Indices, Resposta)
        )
    ).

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

% The first delivery point (its node index) that the start cannot reach at all.
rota_inalcancavel([No|Nos], I, DoInicio, Infinito, NaoAlcancado) :-
    arg(I, DoInicio, C),
    (   C >= Infinito
    ->  NaoAlcancado = No
    ;   I1 is I + 1,
        rota_inalcancavel(Nos, I1, DoInicio, Infinito, NaoAlcancado)
    ).

rota_custo(Custos, P, Q, C) :-
    P1 is P + 1,
    Q1 is Q + 1,
    arg(P1, Custos, Linha),
    arg(Q1, Linha, C).

% Joins the shortest paths between consecutive points into one list of node indices.
rota_juntar([_], _, _, []) :- !.
rota_juntar([P, Q|Resto], Pontos, Arvores, Caminho) :-
    P1 is P + 1,
    Q1 is Q + 1,
    nth1(P1, Pontos, De),
    nth1(P1, Arvores, _-Anterior),
    nth1(Q1, Pontos, Para),
    rota_caminho(Anterior, De, Para, Troco),
    append(Troco, Depois, Caminho),
    rota_juntar([Q|Resto], Pontos, Arvores, Depois).

rota_nome(Nomes, I, Nome) :-
    arg(I, Nomes, Nome).

% rota_held_karp(+N, +Custos, -Ordem, -Custo): the cheapest order of points 1..N from point 0.
% Point P is bit P - 1 of a set. Melhor(Set + 1) is a row whose argument J + 1 (bit J in Set) is the cost of the
% cheapest path from the start through the points of Set ending at point J + 1; Veio holds the bit before J.
rota_held_karp(N, Custos, Ordem, Custo) :-
    Total is 1 << N,
    Cheio is Total - 1,
    functor(Melhor, melhor, Total),
    functor(Veio, veio, Total),
    rota_colunas(N, Custos, Colunas),
    arg(1, Custos, DoInicio),
    rota_hk(1, Cheio, N, DoInicio, Colunas, Melhor, Veio),
    arg(Total, Melhor, Final),
    rota_sem_caminho(Infinito),
    Maior is Infinito * 64,
    rota_hk_minimo(0, N, Final, Maior, -1, Custo, Ultimo),
    rota_hk_ordem(Cheio, Ultimo, Veio, [], Ordem).

% Colunas(J + 1)(I + 1) is the cost from point I + 1 to point J + 1.
rota_colunas(N, Custos, Colunas) :-
    findall(Coluna,
            ( between(1, N, J),
              J1 is J + 1,
              findall(C, ( between(1, N, I), I1 is I + 1, arg(I1, Custos, Linha), arg(J1, Linha, C) ), Cs),
              Coluna =.. [coluna|Cs] ),
            Lista),
    Colunas =.. [colunas|Lista].

rota_hk(Conjunto, Cheio, N, DoInicio, Colunas, Melhor, Veio) :-
    (   Conjunto > Cheio
    ->  true
    ;   functor(Linha, linha, N),
        functor(Origem, origem, N),
        rota_hk_estados(0, N, Conjunto, DoInicio, Colunas, Melhor, Linha, Origem),
        I is Conjunto + 1,
        arg(I, Melhor, Linha),
        arg(I, Veio, Origem),
        rota_hk(I, Cheio, N, DoInicio, Colunas, Melhor, Veio)
    ).

rota_hk_estados(J, N, Conjunto, DoInicio, Colunas, Melhor, Linha, Origem) :-
    (   J >= N
    ->  true
    ;   J1 is J + 1,
        (   Conjunto /\ (1 << J) =:= 0
        ->  true
        ;   Antes is Conjunto xor (1 << J),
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
        rota_hk_estados(J1, N, Conjunto, DoInicio, Colunas, Melhor, Linha, Origem)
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

% Walks back from the last bit; the order holds the points as 1..N.
rota_hk_ordem(_, -1, _, Ordem, Ordem) :- !.
rota_hk_ordem(Conjunto, J, Veio, Acc, Ordem) :-
    I is Conjunto + 1,
    arg(I, Veio, Origem),
    J1 is J + 1,
    arg(J1, Origem, Antes),
    Antes1 is Conjunto xor (1 << J),
    rota_hk_ordem(Antes1, Antes, Veio, [J1|Acc], Ordem).

% rota_heuristica(+N, +Custos, -Ordem, -Custo): nearest neighbour from the start, then local search (2-opt:
% reverse a stretch; Or-opt: move a stretch of any length elsewhere, either way round) to a local optimum,
% then a few double-bridge kicks, each followed by local search, keeping the best order found.
rota_pontapes(8).

% Or-opt moves stretches of up to this many points (all but one).
rota_troco_maximo(N, L) :- L is N - 2.

rota_heuristica(N, Custos, Ordem, Custo) :-
    numlist(1, N, Pontos),
    rota_vizinho_mais_proximo(0, Pontos, Custos, Ordem0),
    rota_busca_local(Ordem0, Custos, Ordem1),
    rota_custo_ordem(Ordem1, Custos, Custo1),
    rota_pontapes(K),
    rota_iterar(K, 12345, N, Custos, Ordem1, Custo1, Ordem, Custo).

rota_vizinho_mais_proximo(_, [], _, []) :- !.
rota_vizinho_mais_proximo(P, Resto, Custos, [Q|Ordem]) :-
    findall(D-Q0, (member(Q0, Resto), rota_custo(Custos, P, Q0, D)), Opcoes),
    keysort(Opcoes, [_-Q|_]),
    selectchk(Q, Resto, Resto1),
    rota_vizinho_mais_proximo(Q, Resto1, Custos, Ordem).

rota_custo_ordem(Ordem, Custos, Custo) :-
    foldl(rota_somar_passo(Custos), Ordem, 0-0, _-Custo).

rota_somar_passo(Custos, Q, P-C0, Q-C) :-
    rota_custo(Custos, P, Q, D),
    C is C0 + D.

% Iterated local search: a kick cuts the order in four, A B C D, and joins it as A C B D.
rota_iterar(0, _, _, _, Ordem, Custo, Ordem, Custo) :- !.
rota_iterar(K, Semente, N, Custos, Melhor, CustoMelhor, Ordem, Custo) :-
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
        rota_busca_local(Chutado, Custos, Novo),
        rota_custo_ordem(Novo, Custos, CustoNovo),
        (   CustoNovo < CustoMelhor
        ->  Melhor1 = Novo, Custo1 = CustoNovo
        ;   Melhor1 = Melhor, Custo1 = CustoMelhor
        )
    ;   Melhor1 = Melhor, Custo1 = CustoMelhor
    ),
    K1 is K - 1,
    rota_iterar(K1, S3, N, Custos, Melhor1, Custo1, Ordem, Custo).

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
