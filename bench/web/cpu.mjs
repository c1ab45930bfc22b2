// The CPU time of a process and all its descendants, in clock ticks (of
// 10 ms), from /proc: the browser's whole tree, for the page's figures.
import { readFileSync, readdirSync } from 'node:fs';

export function cpuTicks(pid) {
  const all = readdirSync('/proc').filter((p) => /^\d+$/.test(p));
  const parent = new Map();
  for (const p of all) {
    try { parent.set(p, readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' ')[1]); } catch {}
  }
  const tree = new Set([String(pid)]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [p, pp] of parent) if (tree.has(pp) && !tree.has(p)) { tree.add(p); grew = true; }
  }
  let ticks = 0;
  for (const p of tree) {
    try {
      const f = readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' ');
      ticks += Number(f[11]) + Number(f[12]);
    } catch {}
  }
  return ticks;
}
