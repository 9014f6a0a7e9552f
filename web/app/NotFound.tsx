import { useEffect } from 'react';
import { useLocation } from 'react-router';

/** Drawn without the frame, in fixed English and colours that ignore the theme. */
export function NotFound() {
  const { pathname } = useLocation();

  useEffect(() => {
    console.error('404 Error: User attempted to access non-existent route:', pathname);
  }, [pathname]);

  return (
    <div className="flex min-h-full items-center justify-center bg-gray-100 text-gray-900">
      <div className="text-center">
        <h1 className="mb-4 text-4xl font-bold">404</h1>
        <p className="mb-4 text-xl text-gray-600">Oops! Page not found</p>
        {/* A plain link: the entry page loads anew. */}
        <a href="/" className="text-blue-700 underline hover:text-blue-800">
          Return to Home
        </a>
      </div>
    </div>
  );
}
