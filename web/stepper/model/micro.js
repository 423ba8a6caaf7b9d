// web/stepper/model/micro.js - Every step unfolded into its micro-steps, from the record alone.
//
// A micro-step is one action of the heap: the load's weights laid out in
// input order, the root leaving a removal (the last slot's node taking its
// place), an inserted node arriving in the new last slot, and then one
// micro-step per comparison the heap recorded (compares, and the load's
// sifts), with the move it decided. Nothing here compares weights to decide
// anything: the outcome of each comparison is read off the step's path, as
// docs/json.md describes; weights are looked at only to name a tie rule.
//
// unfold(data) returns a plain array: for each step, the array of its
// micro-step records. A record is
//   { step, index, action, nodes, taken, moving, hole, lit, visited, chosen,
//     moved, tie, line, sift, compares, moves, totalCompares, totalMoves }
// action: 'input' (the load's weights), 'take' (a removal's root leaves),
//   'arrive' (an insertion's node), 'children' (two children compared),
//   'down' (the sifted node against a child), 'up' (against its parent);
// nodes: the node id in each slot after the action (the sifted node drawn in
//   the slot of its hole); taken: the id a removal took out, else null;
// moving: the id being sifted (or null) and hole: its slot (or -1);
// lit: the two slots compared ([] when nothing was); visited: the slots of the
//   step's path reached so far (none for the load, whose path is empty); chosen: the lighter child ('children');
// moved: whether the comparison moved a node ('down', 'up'); tie: the rule
//   that decided equal weights ('left', 'stop', 'pass') or null;
// line: the pseudocode line carried out (pseudocode.js); sift: for the load,
//   { index, start, first } of the sift the comparison belongs to (first: the
//   value of compares at its first comparison), else null;
// compares / moves: counted in the step so far, this action included;
// totalCompares / totalMoves: the same over the whole build so far.
// A move is one node put into another slot: the last node into the root, an
// inserted node into the new slot, a child rising or a parent coming down.

export function unfold(data) {
  const weight = (id) => data.tree.nodes[id].weight;
  let totalCompares = 0;
  let totalMoves = 0;
  return data.steps.map((step, k) => {
    const list = [];
    let compares = 0;
    let moves = 0;
    let slots = [];
    let path = step.path;
    let reached = 0; // how many slots of path the hole has been in
    let sift = null;
    const push = (record) => {
      list.push({
        step: k,
        index: list.length,
        nodes: slots.slice(),
        taken: step.kind === 'removal' ? step.node : null,
        moving: null,
        hole: -1,
        lit: [],
        visited: step.kind === 'load' ? [] : path.slice(0, reached),
        chosen: -1,
        moved: false,
        tie: null,
        sift,
        compares,
        moves,
        totalCompares: totalCompares + compares,
        totalMoves: totalMoves + moves,
        ...record,
      });
    };
    // Replays one sift of the record: the node in slot path[0] moves along
    // path, one comparison of pairs at a time.
    const replay = (pairs, down) => {
      pairs.forEach(([a, b], p) => {
        const hole = path[reached - 1];
        compares++;
        if (down && a !== hole) {
          const next = pairs[p + 1];
          const chosen = next ? next[1] : a;
          push({
            action: 'children',
            moving: slots[hole],
            hole,
            lit: [a, b],
            chosen,
            tie: weight(slots[a]) === weight(slots[b]) ? 'left' : null,
            line: 'children',
          });
          return;
        }
        const other = down ? b : a;
        const movingId = slots[hole];
        const equal = weight(slots[a]) === weight(slots[b]);
        const moved = path[reached] === other;
        if (moved) {
          slots[hole] = slots[other];
          slots[other] = movingId;
          reached++;
          moves++;
        }
        push({
          action: down ? 'down' : 'up',
          moving: movingId,
          hole: moved ? other : hole,
          lit: [a, b],
          moved,
          tie: equal ? (down ? 'stop' : 'pass') : null,
          line: (down ? 'down' : 'up') + (moved ? 'Move' : 'Stop'),
        });
      });
    };
    const before = k > 0 ? data.steps[k - 1].nodes : [];
    if (step.kind === 'load') {
      slots = data.weights.map((_, i) => i);
      path = [];
      push({ action: 'input', line: 'input' });
      (step.sifts || []).forEach((run, index) => {
        path = run.path;
        reached = path.length ? 1 : 0;
        sift = { index, start: run.start, first: compares + 1 };
        replay(run.compares, true);
      });
      path = [];
      reached = 0;
      sift = null;
    } else if (step.kind === 'removal') {
      slots = before.slice(0, -1);
      if (slots.length) {
        slots[0] = before[before.length - 1];
        moves++;
      }
      reached = path.length ? 1 : 0;
      push({ action: 'take', moving: slots.length ? slots[0] : null, hole: slots.length ? 0 : -1, line: 'take' });
      replay(step.compares, true);
    } else {
      slots = before.concat([step.node]);
      moves++;
      reached = 1;
      push({ action: 'arrive', moving: step.node, hole: slots.length - 1, line: 'arrive' });
      replay(step.compares, false);
    }
    totalCompares += compares;
    totalMoves += moves;
    return list;
  });
}
