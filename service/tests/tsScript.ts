// The arguments with which Node runs SCRIPT, a module that may import the
// service's TypeScript, in a process of its own.
export const tsScript = (script: string) => ['--import', 'tsx', '--input-type=module', '-e', script];
