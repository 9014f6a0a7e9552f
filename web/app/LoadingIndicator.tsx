// Drawn with fixed inline styles so it needs nothing of the style sheet; the
// "spin" keyframes and the full height of the root element live in the entry page.
export function LoadingIndicator() {
  return (
    <div
      role="status"
      aria-busy="true"
      aria-label="Loading"
      style={{ display: 'flex', alignItems: 'center', justifyContent: 'center', height: '100%' }}
    >
      <div
        style={{
          width: 40,
          height: 40,
          boxSizing: 'border-box',
          border: '3px solid #e5e7eb',
          borderTopColor: '#1e3a8a',
          borderRadius: '50%',
          animation: 'spin 0.6s linear infinite',
        }}
      />
    </div>
  );
}
