// How the tests run code in a process of its own.

/** The arguments with which Node runs SCRIPT, a module that may import the service's TypeScript. */
export const tsScript = (script: string) => ['--import', 'tsx', '--input-type=module', '-e', script];

/**
 * The command that runs COMMAND in a mount namespace of its own (root only),
 * once the shell text SETUP has run there with ARGS as its $1, $2 and on: no
 * other process sees what it mounts.
 */
export const withOwnMounts = (setup: string, args: string[], command: string[]) => [
  'unshare',
  '--mount',
  '--propagation',
  'private',
  'sh',
  '-c',
  `${setup} && shift ${args.length} && exec "$@"`,
  'sh',
  ...args,
  ...command,
];

/** The command that runs COMMAND with the folder FROM mounted at TO, as `withOwnMounts` does; with ENTER, in TO. */
export const bindMounted = (from: string, to: string, command: string[], { enter = false } = {}) =>
  withOwnMounts(`mount --bind "$1" "$2"${enter ? ' && cd "$2"' : ''}`, [from, to], command);
