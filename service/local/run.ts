// `make run`'s starter under the TypeScript loader, as the service tests start it.
import './run.mjs';
