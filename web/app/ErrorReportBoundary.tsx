import * as React from 'react';
import { reportRenderFailure } from './errorReport';

interface Failure {
  error: unknown;
  componentStack: string;
}

/**
 * The outermost boundary: a failure outside the error screen (providers,
 * notification areas) is reported with its component trace and replaces the
 * whole page with a plain block.
 */
export class ErrorReportBoundary extends React.Component<{ children: React.ReactNode }, { failure: Failure | null }> {
  state: { failure: Failure | null } = { failure: null };

  static getDerivedStateFromError(error: unknown) {
    return { failure: { error, componentStack: '' } };
  }

  componentDidCatch(error: unknown, info: React.ErrorInfo) {
    const componentStack = info.componentStack ?? '';
    reportRenderFailure(error, componentStack);
    this.setState({ failure: { error, componentStack } });
  }

  render() {
    const { failure } = this.state;
    if (!failure) return this.props.children;
    const { error, componentStack } = failure;
    return (
      <div>
        <p>An Error Occurred</p>
        <p>{error instanceof Error ? error.message : String(error)}</p>
        <pre>{JSON.stringify({ componentStack }, null, 2)}</pre>
      </div>
    );
  }
}
