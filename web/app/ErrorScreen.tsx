import * as React from 'react';

interface ErrorScreenState {
  failed: boolean;
}

/**
 * Replaces a screen (and its frame) that failed to render or to load. Route
 * changes do not leave the failed state; only the reload button does. The
 * failure is neither shown nor reported.
 */
export class ErrorScreen extends React.Component<{ children: React.ReactNode }, ErrorScreenState> {
  state: ErrorScreenState = { failed: false };

  static getDerivedStateFromError(): ErrorScreenState {
    return { failed: true };
  }

  private reload = () => {
    this.setState({ failed: false });
    window.location.reload();
  };

  render() {
    if (!this.state.failed) return this.props.children;
    return (
      <div
        style={{
          display: 'flex',
          flexDirection: 'column',
          alignItems: 'center',
          justifyContent: 'center',
          minHeight: '100%',
          gap: 16,
          padding: 24,
          boxSizing: 'border-box',
          fontFamily: 'system-ui, -apple-system, "Segoe UI", Roboto, sans-serif',
        }}
      >
        <div style={{ fontSize: 48 }}>⚠️</div>
        <h2 style={{ fontSize: 20, fontWeight: 'bold', margin: 0 }}>Xatolik yuz berdi</h2>
        <p style={{ color: 'hsl(var(--foreground, 222 47% 11%) / 0.7)', textAlign: 'center', margin: 0 }}>
          Sahifa yuklanishida muammo bo'ldi. Iltimos, sahifani yangilang.
        </p>
        <button
          type="button"
          onClick={this.reload}
          style={{
            background: '#1e1b4b',
            color: '#ffffff',
            fontWeight: 'bold',
            border: 'none',
            borderRadius: 8,
            padding: '10px 24px',
            cursor: 'pointer',
          }}
        >
          Qayta yuklash
        </button>
      </div>
    );
  }
}
