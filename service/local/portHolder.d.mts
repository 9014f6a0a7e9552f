export function loopbackListeners(port: number): { uid: number; inode: string }[];
