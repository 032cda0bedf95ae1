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
%   up to 12 delivery points, nearest neighbour improved by 2-opt and Or-opt beyond that.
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

% Pontos: start first, then the delivery points; Custos(P*K + Q + 1) is the shortest distance from point P to
% point Q (0-based, K points), directed since restrictions may close one direction only.
rota_percurso(Nomes, Vizinhos, Origem, Destinos, Resposta) :-
    Pontos = [Origem|Destinos],
    length(Pontos, K),
    maplist(rota_dijkstra_de(Vizinhos), Pontos, Arvores),
    rota_custos(Pontos, Arvores, K, Custos),
    rota_infinito(Inf),
    Limite is Inf / 2,
    (   rota_inalcancavel(Destinos, 1, Custos, K, Limite, NaoAlcancado)
    ->  arg(NaoAlcancado, Nomes, Nome),
        format(string(Motivo), "delivery point at node ~q cannot be reached", [Nome]),
        Resposta = falha(Motivo)
    ;   N is K - 1,
        rota_exacto_ate(Maximo),
        (   N =< Maximo
        ->  rota_held_karp(N, Custos, K, Ordem, Custo)
        ;   rota_heuristica(N, Custos, K, Ordem, Custo)
        ),
        (   Custo >= Limite
        ->  Resposta = falha('no order of the delivery points can be driven now')
        ;   Alvos = [0|Ordem],
            rota_juntar(Alvos, Pontos, Arvores, Indices),
            maplist(rota_nome(Nomes), Indices, Resposta)
        )
    ).

rota_dijkstra_de(Vizinhos, Origem, Dist-Anterior) :-
    rota_dijkstra(Vizinhos, Origem, Dist, Anterior).

rota_custos(Pontos, Arvores, K, Custos) :-
    T is K * K,
    functor(Custos, custos, T),
    foldl(rota_linha_custos(Pontos, Custos, K), Arvores, 0, _).

rota_linha_custos(Pontos, Custos, K, Dist-_, P, P1) :-
    foldl(rota_celula_custo(Dist, Custos, K, P), Pontos, 0, _),
    P1 is P + 1.

rota_celula_custo(Dist, Custos, K, P, No, Q, Q1) :-
    arg(No, Dist, D),
    I is P * K + Q + 1,
    nb_setarg(I, Custos, D),
    Q1 is Q + 1.

% The first delivery point (its node index) that the start cannot reach at all.
rota_inalcancavel([No|Nos], Q, Custos, K, Limite, NaoAlcancado) :-
    I is Q + 1,
    arg(I, Custos, D),
    (   D >= Limite
    ->  NaoAlcancado = No
    ;   Q1 is Q + 1,
        rota_inalcancavel(Nos, Q1, Custos, K, Limite, NaoAlcancado)
    ).

rota_custo(Custos, K, P, Q, D) :-
    I is P * K + Q + 1,
    arg(I, Custos, D).

% Joins the shortest paths between consecutive points (0 is the start) into one list of node indices.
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

% rota_held_karp(+N, +Custos, +K, -Ordem, -Custo): the cheapest order of points 1..N from point 0.
% Estado(Mask * N + J + 1) is the cheapest path from the start through the points of Mask ending at J + 1.
rota_held_karp(N, Custos, K, Ordem, Custo) :-
    Estados is (1 << N) * N,
    rota_infinito(Inf),
    functor(Melhor, melhor, Estados),
    functor(Veio, veio, Estados),
    forall(between(1, Estados, I), nb_setarg(I, Melhor, Inf)),
    forall(between(0, N, J),
           ( J < N
           -> I is (1 << J) * N + J + 1, Q is J + 1,
              rota_custo(Custos, K, 0, Q, D0),
              nb_setarg(I, Melhor, D0),
              nb_setarg(I, Veio, -1)
           ;  true )),
    Cheio is (1 << N) - 1,
    rota_hk_mascaras(1, Cheio, N, Custos, K, Melhor, Veio),
    rota_hk_fim(0, N, Cheio, Melhor, Inf, -1, Custo, Ultimo),
    rota_hk_ordem(Cheio, Ultimo, N, Veio, [], Ordem).

rota_hk_mascaras(Mascara, Cheio, N, Custos, K, Melhor, Veio) :-
    (   Mascara >= Cheio
    ->  true
    ;   rota_hk_ultimos(0, Mascara, N, Custos, K, Melhor, Veio),
        M1 is Mascara + 1,
        rota_hk_mascaras(M1, Cheio, N, Custos, K, Melhor, Veio)
    ).

rota_hk_ultimos(J, Mascara, N, Custos, K, Melhor, Veio) :-
    (   J >= N
    ->  true
    ;   (   Mascara /\ (1 << J) =\= 0
        ->  I is Mascara * N + J + 1,
            arg(I, Melhor, D),
            (   D < 1.0e299
            ->  Linha is (J + 1) * K + 1,
                rota_hk_seguintes(0, J, Mascara, D, Linha, N, Custos, Melhor, Veio)
            ;   true
            )
        ;   true
        ),
        J1 is J + 1,
        rota_hk_ultimos(J1, Mascara, N, Custos, K, Melhor, Veio)
    ).

% Extends the path ending at J by each point Q outside Mascara.
rota_hk_seguintes(Q, J, Mascara, D, Linha, N, Custos, Melhor, Veio) :-
    (   Q >= N
    ->  true
    ;   (   Mascara /\ (1 << Q) =:= 0
        ->  C is Linha + Q + 1,
            arg(C, Custos, W),
            Novo is D + W,
            I is (Mascara \/ (1 << Q)) * N + Q + 1,
            arg(I, Melhor, Antes),
            (   Novo < Antes
            ->  nb_setarg(I, Melhor, Novo),
                nb_setarg(I, Veio, J)
            ;   true
            )
        ;   true
        ),
        Q1 is Q + 1,
        rota_hk_seguintes(Q1, J, Mascara, D, Linha, N, Custos, Melhor, Veio)
    ).

rota_hk_fim(J, N, Cheio, Melhor, Custo0, Ultimo0, Custo, Ultimo) :-
    (   J >= N
    ->  Custo = Custo0, Ultimo = Ultimo0
    ;   I is Cheio * N + J + 1,
        arg(I, Melhor, D),
        (   D < Custo0
        ->  Custo1 = D, Ultimo1 = J
        ;   Custo1 = Custo0, Ultimo1 = Ultimo0
        ),
        J1 is J + 1,
        rota_hk_fim(J1, N, Cheio, Melhor, Custo1, Ultimo1, Custo, Ultimo)
    ).

% Walks back from the last point; the order holds the points as 1..N.
rota_hk_ordem(_, -1, _, _, Ordem, Ordem) :- !.
rota_hk_ordem(Mascara, J, N, Veio, Acc, Ordem) :-
    I is Mascara * N + J + 1,
    arg(I, Veio, Antes),
    Q is J + 1,
    M1 is Mascara /\ \ (1 << J),
    rota_hk_ordem(M1, Antes, N, Veio, [Q|Acc], Ordem).

% rota_heuristica(+N, +Custos, +K, -Ordem, -Custo): nearest neighbour from the start, then 2-opt (reversing a
% stretch) and Or-opt (moving a stretch of 1 to 3 points) until neither shortens the route.
rota_heuristica(N, Custos, K, Ordem, Custo) :-
    numlist(1, N, Pontos),
    rota_vizinho_mais_proximo(0, Pontos, Custos, K, Ordem0),
    rota_melhorar(Ordem0, Custos, K, Ordem),
    rota_custo_ordem(Ordem, Custos, K, Custo).

rota_vizinho_mais_proximo(_, [], _, _, []) :- !.
rota_vizinho_mais_proximo(P, Resto, Custos, K, [Q|Ordem]) :-
    findall(D-Q0, (member(Q0, Resto), rota_custo(Custos, K, P, Q0, D)), Opcoes),
    keysort(Opcoes, [_-Q|_]),
    selectchk(Q, Resto, Resto1),
    rota_vizinho_mais_proximo(Q, Resto1, Custos, K, Ordem).

rota_custo_ordem(Ordem, Custos, K, Custo) :-
    foldl(rota_somar_passo(Custos, K), Ordem, 0-0.0, _-Custo).

rota_somar_passo(Custos, K, Q, P-C0, Q-C) :-
    rota_custo(Custos, K, P, Q, D),
    C is C0 + D.

rota_melhorar(Ordem0, Custos, K, Ordem) :-
    rota_custo_ordem(Ordem0, Custos, K, C0),
    (   rota_vizinha(Ordem0, Ordem1),
        rota_custo_ordem(Ordem1, Custos, K, C1),
        C1 < C0 - 1.0e-9
    ->  rota_melhorar(Ordem1, Custos, K, Ordem)
    ;   Ordem = Ordem0
    ).

% A neighbouring order: one stretch reversed, or one stretch of 1 to 3 points moved elsewhere.
rota_vizinha(Ordem0, Ordem) :-
    append(Antes, Resto, Ordem0),
    append(Troco, Depois, Resto),
    Troco = [_, _|_],
    reverse(Troco, Invertido),
    append(Antes, Invertido, Inicio),
    append(Inicio, Depois, Ordem).
rota_vizinha(Ordem0, Ordem) :-
    append(Antes, Resto, Ordem0),
    append(Troco, Depois, Resto),
    length(Troco, T),
    between(1, 3, T),
    append(Antes, Depois, Sem),
    append(Frente, Tras, Sem),
    Frente \== Antes,
    append(Frente, Troco, Inicio),
    append(Inicio, Tras, Ordem).
