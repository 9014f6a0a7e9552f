// Who listens on a loopback port, from the kernel's socket tables: the user a
// listener belongs to is known without sending it anything.
import { readFileSync } from 'node:fs';
import { endianness } from 'node:os';

const LISTEN = '0A';

/**
 * An address as the tables print it: each 32-bit word of BYTES in this machine's byte order.
 * @param {number[]} bytes
 */
function tableAddress(bytes) {
  const words = [];
  for (let at = 0; at < bytes.length; at += 4) {
    const word = bytes.slice(at, at + 4);
    if (endianness() === 'LE') word.reverse();
    words.push(word.map((b) => b.toString(16).padStart(2, '0')).join(''));
  }
  return words.join('').toUpperCase();
}

/** @param {number} n */
const zeros = (n) => Array.from({ length: n }, () => 0);
/** Addresses whose listeners take connections to 127.0.0.1. */
const takesLoopback = {
  '/proc/net/tcp': new Set([tableAddress([127, 0, 0, 1]), tableAddress(zeros(4))]),
  '/proc/net/tcp6': new Set([tableAddress(zeros(16)), tableAddress([...zeros(10), 255, 255, 127, 0, 0, 1])]),
};

/**
 * The listeners that take connections to 127.0.0.1:PORT, with the user each
 * belongs to and its socket's inode. A table that cannot be read adds none.
 * @param {number} port
 * @returns {{ uid: number, inode: string }[]}
 */
export function loopbackListeners(port) {
  const hexPort = port.toString(16).toUpperCase().padStart(4, '0');
  return Object.entries(takesLoopback).flatMap(([table, addresses]) => {
    let text;
    try {
      text = readFileSync(table, 'utf8');
    } catch {
      return [];
    }
    return text
      .split('\n')
      .slice(1)
      .map((line) => line.trim().split(/\s+/))
      .filter(([, local = '', , state]) => {
        const [address, at] = local.split(':');
        return state === LISTEN && at === hexPort && addresses.has(address);
      })
      .map((fields) => ({ uid: Number(fields[7]), inode: fields[9] }));
  });
}
