// The chart page's rules: nothing of a chart is ever run as script or parsed
// as HTML.
export default [
  {
    files: ['src/**/*.js'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'module', globals: { window: 'readonly', document: 'readonly', XMLHttpRequest: 'readonly', structuredClone: 'readonly' } },
    rules: {
      'no-eval': 'error',
      'no-implied-eval': 'error',
      'no-new-func': 'error',
      'no-script-url': 'error',
      'no-restricted-properties': ['error',
        { property: 'innerHTML', message: 'text enters the DOM as text nodes' },
        { property: 'outerHTML', message: 'text enters the DOM as text nodes' },
        { property: 'insertAdjacentHTML', message: 'text enters the DOM as text nodes' },
        { object: 'document', property: 'write', message: 'no HTML strings' }],
      'no-restricted-globals': ['error', 'Function', 'eval'],
      'no-undef': 'error',
      'no-unused-vars': ['error', { args: 'none' }],
    },
  },
];
