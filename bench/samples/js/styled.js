import styled from "styled-components";

const Button = styled.button`
  padding: 0.25em 1em;
  border: 2px solid palevioletred;
`;
