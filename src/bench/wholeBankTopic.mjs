// The topic test of the whole bank (topic "31", 1,275 questions) as the window
// benches start it, from the topic screen: its picker's entry, then the start
// button. UNTIL(script, what) waits in the window until the script answers true.
export async function startWholeBankTopic(until) {
  await until(
    `const b = [...document.querySelectorAll('button')].find((b) => b.textContent === 'Barcha savollar'); if (b) b.click(); return !!b;`,
    'the topic picker',
  );
  await until(
    `const b = [...document.querySelectorAll('button')].find((b) => b.textContent.includes('Testni boshlash')); if (b && !b.disabled) b.click(); return !!b && !b.disabled;`,
    'the start button',
  );
}
